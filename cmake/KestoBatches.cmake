# Targets whose sources compile as one batch instead of batches of eight: each further batch
# reads the same headers and instantiates the same templates again (the ODBC driver's core
# takes half the compiler time in one batch that it took in six). A target joins the list
# once its files share one batch without a clash of names.
set(KESTO_ONE_BATCH_TARGETS
  kesto_automation kesto_services_qt kesto_printer kesto_activex activex_tests
  kesto_object_core objectlib_tests kesto_odbc_core zentrel_tests
  kestoserver_model kestoserver_objproto kestoserver_odbc kestoserver_demo
  vovida_base)
foreach(target IN LISTS KESTO_ONE_BATCH_TARGETS)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE 0)
  endif()
endforeach()
