# suite_add_fuzz_target(<name> SOURCES <files...> LIBRARIES <targets...>)
#
# With SUITE_FUZZ on (the "fuzz" preset, clang with libFuzzer): the libFuzzer
# program fuzz-<name>. Otherwise: fuzz-<name>-corpus, the same source with a
# plain main, and one CTest test per file in corpus/<name>, so that every
# committed input, a found crash among them, runs with the normal tests.
option(SUITE_FUZZ "Build the libFuzzer programs (needs clang; see the fuzz preset)" OFF)

function(suite_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    if(SUITE_FUZZ)
        set(program fuzz-${name})
        add_executable(${program} ${ARG_SOURCES})
        target_link_options(${program} PRIVATE -fsanitize=fuzzer)
    else()
        set(program fuzz-${name}-corpus)
        add_executable(${program} ${ARG_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/corpusmain.cpp)
    endif()
    target_link_libraries(${program} PRIVATE ${ARG_LIBRARIES})
    suite_set_warnings(${program})
    if(SUITE_FUZZ)
        return()
    endif()

    file(GLOB inputs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}/*)
    foreach(input IN LISTS inputs)
        get_filename_component(input_name ${input} NAME)
        set(test fuzz_corpus_${name}_${input_name})
        add_test(NAME ${test} COMMAND ${program} ${input})
        set_tests_properties(${test} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            LABELS "unit;fuzz-corpus"
            TIMEOUT 120)
    endforeach()
endfunction()
