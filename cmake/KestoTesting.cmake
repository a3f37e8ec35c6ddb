# One GoogleTest binary per folder, registered with CTest.
#
#   kesto_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [TIMEOUT <s>] [SHARDS <n>]
#                  [PROCESS_PER_TEST] [ALONE <gtest filters...>])
#
# The binary runs as SHARDS ctest entries <name>.shard-<i>-of-<n> (GoogleTest's own sharding):
# each runs its share of the tests in one process, so the sanitizers' start-up is paid once a
# shard rather than once a test, and the shards of a binary still run side by side. A failed
# shard's output names every failed test ("[  FAILED  ]"), and the test main names a test that
# crashes ("[  CRASHED ]") or runs past TIMEOUT seconds ("[  TIMEOUT ]"; default 120). One
# test alone: <binary> --gtest_filter=Suite.Name. PROCESS_PER_TEST registers each test as an
# entry of its own, for tests that a process can run only once (a driver manager that keeps what
# it read of the first test's data sources). ALONE does that only for the tests its GoogleTest
# filters name (Suite.*, Suite.Name); the others run in shards as usual.
#
# Each binary runs with KESTO_TEST_ROOT naming a folder in the build tree, and its main
# (testing/TestMain.cpp) gives every test a fresh KESTO_ROOT below it, so no test touches the
# real home folder or another test's state.
if(KESTO_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
set(KESTO_TEST_SHARDS 4 CACHE STRING "How many ctest entries share a test binary's tests by default")

# Checked once every folder is read: a library of this tree that a test needs and that is
# missing stops the configure step with its name, instead of failing at link time.
function(_kesto_check_test_libs)
  get_property(needs GLOBAL PROPERTY KESTO_TEST_LIBS)
  foreach(need IN LISTS needs)
    string(REPLACE "|" ";" need "${need}")
    list(GET need 0 name)
    list(GET need 1 lib)
    # Imported targets (A::B) are seen only in their folder; CMake itself checks those.
    if(NOT TARGET ${lib} AND NOT IS_ABSOLUTE "${lib}" AND NOT lib MATCHES "^-|^\\$<|::" AND NOT lib IN_LIST CMAKE_DL_LIBS)
      message(FATAL_ERROR "${name} needs ${lib}, which this tree does not build")
    endif()
  endforeach()
endfunction()
if(KESTO_TESTS)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _kesto_check_test_libs)
endif()

function(kesto_add_test)
  if(NOT KESTO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "PROCESS_PER_TEST" "NAME;TIMEOUT;SHARDS" "SOURCES;LIBS;ALONE" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS ${KESTO_TEST_SHARDS})
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock kesto_test_main)
  foreach(lib IN LISTS T_LIBS)
    set_property(GLOBAL APPEND PROPERTY KESTO_TEST_LIBS "${T_NAME}|${lib}")
  endforeach()
  set(root ${CMAKE_BINARY_DIR}/test-root/${T_NAME})
  file(MAKE_DIRECTORY ${root})
  if(T_PROCESS_PER_TEST OR T_ALONE)
    set(filter)
    if(T_ALONE)
      list(JOIN T_ALONE ":" filter)
      set(filter TEST_FILTER "${filter}")
    endif()
    gtest_discover_tests(${T_NAME}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_PREFIX "${T_NAME}."
      ${filter}
      PROPERTIES ENVIRONMENT "KESTO_TEST_ROOT=${root}"
                 ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen"
                 TIMEOUT ${T_TIMEOUT})
    if(T_PROCESS_PER_TEST)
      return()
    endif()
  endif()
  # The shards leave out what runs alone.
  set(shardFilter)
  if(T_ALONE)
    list(JOIN T_ALONE ":" shardFilter)
    set(shardFilter ";GTEST_FILTER=-${shardFilter}")
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test ${T_NAME}.shard-${shard}-of-${T_SHARDS})
    add_test(NAME ${test} COMMAND ${T_NAME})
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "KESTO_TEST_ROOT=${root};KESTO_TEST_TIMEOUT=${T_TIMEOUT};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}${shardFilter}"
      ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen"
      # The limit of each test is the test main's; ctest's stops a shard that hangs outside one.
      TIMEOUT 3600)
  endforeach()
endfunction()
