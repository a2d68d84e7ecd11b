# Shared by the tests written as CMake scripts (cmake -P).

# suite_link_repository(<root> <source>): a copy of the repository at source
# made of links in root, so that a script run there has a build/ of its own.
function(suite_link_repository root source)
    file(MAKE_DIRECTORY ${root})
    file(GLOB entries RELATIVE ${source} ${source}/* ${source}/.[a-z]*)
    foreach(entry IN LISTS entries)
        if(NOT entry MATCHES "^(build|\\.git)$")
            file(CREATE_LINK ${source}/${entry} ${root}/${entry} SYMBOLIC)
        endif()
    endforeach()
endfunction()

# suite_run(<command> [<argument>...]): runs the command and fails the test
# with its output when it fails; its output in `output` afterwards.
function(suite_run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed:\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()
