# suite_add_test(<name> SOURCES <files...> [LIBRARIES <targets...>]
#                [LABELS <labels...>])
#
# Builds a Qt Test executable and registers it with CTest, headless. The
# labels sort the tests for "ctest -L": unit (the default) is a test that
# runs in its own process and starts no program or server; others are window
# (a real window on a private X or Wayland server), program (our programs
# started as processes), hostile, package and build.
function(suite_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBRARIES})
    suite_set_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        LABELS "${ARG_LABELS}"
        TIMEOUT 120)
endfunction()

# suite_add_recording_opener(<test>)
#
# Puts the recording stand-in for suite-open (tests/support/recording-opener)
# beside the test program, where the window looks for its opener; a test
# names the log with ProductFolder::recordOpenerCalls().
function(suite_add_recording_opener name)
    get_target_property(directory ${name} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT directory)
        set(directory ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    # One stand-in serves every test program in a folder.
    get_property(done GLOBAL PROPERTY SUITE_RECORDING_OPENER_FOLDERS)
    if(directory IN_LIST done)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY SUITE_RECORDING_OPENER_FOLDERS ${directory})
    file(GENERATE OUTPUT ${directory}/suite-open
        INPUT ${PROJECT_SOURCE_DIR}/tests/support/recording-opener
        USE_SOURCE_PERMISSIONS)
endfunction()
