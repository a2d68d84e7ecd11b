# Warnings for our own targets only; Qt's headers come in as system includes.
function(suite_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
