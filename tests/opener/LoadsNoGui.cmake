# cmake -DPROGRAM=<file> -P LoadsNoGui.cmake
#
# Fails unless the dynamic loader resolves Qt Core for PROGRAM and neither Qt
# Gui nor Qt Widgets (nor any other Qt GUI module).
execute_process(COMMAND ldd ${PROGRAM}
    OUTPUT_VARIABLE libraries
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ldd ${PROGRAM} failed (${result}): ${errors}")
endif()
if(NOT libraries MATCHES "libQt6Core\\.so")
    message(FATAL_ERROR "${PROGRAM} does not load Qt Core; ldd says:\n${libraries}")
endif()
string(REGEX MATCHALL "libQt6(Gui|Widgets|OpenGL|DBus|XcbQpa|WaylandClient)[^ ]*" gui "${libraries}")
if(gui)
    message(FATAL_ERROR "${PROGRAM} loads ${gui}")
endif()
message(STATUS "${PROGRAM}: Qt Core only")
