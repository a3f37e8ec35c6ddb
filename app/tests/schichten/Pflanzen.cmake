# Plants one source with the line ZEILE into a layout folder under ORDNER and runs the
# include check of app/Schichten.cmake on ORDNER.
include(${CMAKE_CURRENT_LIST_DIR}/../../Schichten.cmake)
file(REMOVE_RECURSE "${ORDNER}")
file(WRITE "${ORDNER}/signs/plakat/layout/Probe.cpp" "#include \"Probe.h\"\n\n${ZEILE}\n")
vovida_includes_pruefen("${ORDNER}")
message(STATUS "includes accepted")
