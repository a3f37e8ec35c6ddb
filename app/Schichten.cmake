# The layers of vovida as the build enforces them. Included by app/CMakeLists.txt; run with
# `cmake -DWURZEL=<folder> -P Schichten.cmake` it checks the includes of that folder alone.
#
# Each library exports only its include/vovida/<library>/ folder, so what a source can include
# is what its link line grants. Three checks hold a layout to its layer: what it links, walked
# through everything it reaches (vovida_layout_pruefen); which headers its include path finds
# (vovida_kopfprobe); and that its objects link, all of them, on that link line alone
# (vovida_allein_linken).

# What each library on a layout's side may link, by PUBLIC, PRIVATE or INTERFACE alike; a
# layout may link other layouts as well. A library not named here (Qt, the platform's text
# routines) is below every layer and is not looked into.
set(vovida_darf_layout vovida_render vovida_schildsatz vovida_artikeldaten Qt6::Core Qt6::Gui kesto_printer)
set(vovida_darf_schildsatz vovida_render)
set(vovida_darf_render vovida_text kesto_printer Qt6::Core Qt6::Gui)
set(vovida_darf_text Qt6::Core kesto_text)
set(vovida_darf_artikeldaten Qt6::Core)
set(vovida_darf_kesto_printer Qt6::Core Qt6::Gui kesto_text kesto_hyphen_snapshot ${ZINT_LIBRARY})

# Stops the configure when the layout, or a library it reaches, links anything off its
# list.
function(vovida_layout_pruefen layout layouts)
  set(offen ${layout})
  set(gesehen "")
  while(offen)
    list(POP_FRONT offen ziel)
    if(ziel IN_LIST gesehen)
      continue()
    endif()
    list(APPEND gesehen ${ziel})
    if(ziel IN_LIST layouts)
      set(darf ${vovida_darf_layout} ${layouts})
      set(wer "a layout")
      list(JOIN vovida_darf_layout ", " liste)
      string(APPEND liste " and other layouts")
    elseif(ziel MATCHES "^vovida_(render|schildsatz|text|artikeldaten)$" OR ziel STREQUAL "kesto_printer")
      string(REGEX REPLACE "^vovida_" "" kurz "${ziel}")
      set(darf ${vovida_darf_${kurz}})
      set(wer ${ziel})
      list(JOIN darf ", " liste)
    else()
      message(FATAL_ERROR "${layout} links ${ziel}, which has no list of what it may link")
    endif()
    get_target_property(direkt ${ziel} LINK_LIBRARIES)
    get_target_property(schnitt ${ziel} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS direkt schnitt)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib STREQUAL "" OR lib MATCHES "-NOTFOUND$" OR lib IN_LIST darf)
        continue()
      endif()
      if(ziel STREQUAL layout)
        set(weg "")
      else()
        set(weg " through ${ziel}")
      endif()
      message(FATAL_ERROR "${layout} links ${lib}${weg}: ${wer} links only ${liste}")
    endforeach()
    foreach(lib IN LISTS direkt schnitt)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib MATCHES "^vovida_" OR lib STREQUAL "kesto_printer")
        list(APPEND offen ${lib})
      endif()
    endforeach()
  endwhile()
endfunction()

# Stops the configure when a source under wurzel includes by a path that climbs anywhere
# ("../", "tests/../../", "<render/../../") or starts at the root: each library is reached
# through its own include folder, which its link line must grant.
function(vovida_includes_pruefen wurzel)
  file(GLOB_RECURSE quellen "${wurzel}/*.h" "${wurzel}/*.cpp")
  set(fehler "")
  foreach(quelle IN LISTS quellen)
    file(STRINGS "${quelle}" zeilen REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](/|([^\">]*/)?\\.\\.[/\">])")
    foreach(zeile IN LISTS zeilen)
      file(RELATIVE_PATH name "${wurzel}" "${quelle}")
      string(STRIP "${zeile}" zeile)
      string(APPEND fehler "\n  ${name}: ${zeile}")
    endforeach()
  endforeach()
  if(fehler)
    message(FATAL_ERROR "Includes that climb out of their folder (name the header as its library's "
                        "include folder finds it, and link that library if its layer may):${fehler}")
  endif()
endfunction()

# Writes datei, a source that stops compiling with the name of the first header of the
# libraries verboten that is found on the include path it is compiled with, and that names
# the printer and QPainter as found, so that an empty include path cannot pass. Of Qt's
# libraries only the module folders count (QtWidgets/): their root is everyone's.
function(vovida_kopfprobe datei)
  cmake_parse_arguments(P "" "" "VERBOTEN" ${ARGN})
  set(text "// Written by app/Schichten.cmake: no header below is found on a layout's include path.\n")
  string(APPEND text "#if !__has_include(<activex/VSPrinter.h>) || !__has_include(<QPainter>)\n"
                     "#error \"the probe misses the layout's own include path\"\n#endif\n")
  foreach(ziel IN LISTS P_VERBOTEN)
    if(NOT TARGET ${ziel})
      continue()
    endif()
    get_target_property(ordner ${ziel} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(o IN LISTS ordner)
      if(o MATCHES "^\\$<" OR NOT IS_DIRECTORY "${o}")
        continue()
      endif()
      if(ziel MATCHES "^Qt6::")
        if(NOT o MATCHES "/Qt[A-Za-z]+$")
          continue()
        endif()
        file(GLOB koepfe RELATIVE "${o}" "${o}/*")
      elseif(o MATCHES "^${PROJECT_SOURCE_DIR}/")
        file(GLOB_RECURSE koepfe RELATIVE "${o}" "${o}/*.h")
      else()
        continue()
      endif()
      get_filename_component(qt "${o}" DIRECTORY)
      foreach(k IN LISTS koepfe)
        # Qt 6 keeps the names of the classes that moved to Gui (qaction.h) in Widgets too.
        if(IS_DIRECTORY "${o}/${k}" OR (ziel MATCHES "^Qt6::" AND (EXISTS "${qt}/QtGui/${k}" OR EXISTS "${qt}/QtCore/${k}")))
          continue()
        endif()
        string(APPEND text "#if __has_include(<${k}>)\n#error \"reaches <${k}> of ${ziel}\"\n#endif\n")
      endforeach()
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT "${datei}" CONTENT "${text}" @ONLY)
endfunction()

# Links every object of the library ziel, not only those a program asks for, into the program
# programm with the source haupt, on the library's link line alone: a call into a window or
# the server from a layout cannot link.
function(vovida_allein_linken programm ziel haupt)
  add_executable(${programm} ${haupt})
  target_link_libraries(${programm} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ziel}>")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT WURZEL)
    message(FATAL_ERROR "Schichten.cmake: give the folder to check as -DWURZEL=<folder>")
  endif()
  vovida_includes_pruefen("${WURZEL}")
endif()
