# cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<folder> -P packagestandins.cmake
#
# tools/package with stand-ins for cmake and cpack first on PATH, in a copy
# of the repository made of links, in seconds: a build that fails, and a
# CPack run that makes no package or two, must each end the script with a
# non-zero status, no package path printed and no package left in
# build/package/, however a package of an earlier run lay there; one package
# is printed and kept.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../support/scriptsupport.cmake)

set(root ${WORK_DIR}/repository)
set(bin ${WORK_DIR}/bin)
file(REMOVE_RECURSE ${WORK_DIR})
suite_link_repository(${root} ${SOURCE_DIR})
file(MAKE_DIRECTORY ${bin})
# The stand-ins: the build fails when STANDIN_BUILD_FAILS is set; CPack
# writes STANDIN_PACKAGES packages into its -B folder.
file(WRITE ${bin}/cmake "#!/bin/sh
for argument; do
    if [ \"$argument\" = --build ] && [ -n \"$STANDIN_BUILD_FAILS\" ]; then
        echo 'stand-in build failed' >&2
        exit 2
    fi
done
exit 0
")
file(WRITE ${bin}/cpack "#!/bin/sh
while [ $# -gt 0 ]; do
    if [ \"$1\" = -B ]; then folder=$2; fi
    shift
done
mkdir -p \"$folder\"
i=0
while [ $i -lt \"$STANDIN_PACKAGES\" ]; do
    i=$((i + 1))
    echo package > \"$folder/product\${i}_2.1_amd64.deb\"
done
exit 0
")
file(CHMOD ${bin}/cmake ${bin}/cpack FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# case(<name> <build fails: 0|1> <packages> <expect success: 0|1>)
function(case name fails packages succeeds)
    file(MAKE_DIRECTORY ${root}/build/package ${root}/build/package-build)
    file(WRITE ${root}/build/package/older_1.0_amd64.deb "a package of an earlier run")
    set(environment "PATH=${bin}:$ENV{PATH}" "STANDIN_PACKAGES=${packages}")
    if(fails)
        list(APPEND environment STANDIN_BUILD_FAILS=1)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${root}/tools/package
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    file(GLOB left ${root}/build/package/*.deb)
    list(LENGTH left count)
    if(succeeds)
        if(NOT result EQUAL 0 OR NOT count EQUAL 1 OR NOT output MATCHES "\\.deb\n$")
            message(FATAL_ERROR "${name}: exit ${result}, ${count} packages left, printed:\n"
                                "${output}\n${errors}")
        endif()
    elseif(result EQUAL 0 OR output MATCHES "\\.deb" OR NOT count EQUAL 0)
        message(FATAL_ERROR "${name}: tools/package exited ${result}, left ${count} packages "
                            "(${left}) and printed:\n${output}\n${errors}")
    endif()
    message(STATUS "${name}: exit ${result}, ${count} packages left")
endfunction()

case("the build fails" 1 1 0)
case("CPack makes no package" 0 0 0)
case("CPack makes two packages" 0 2 0)
case("CPack makes one package" 0 1 1)
file(REMOVE_RECURSE ${WORK_DIR})
