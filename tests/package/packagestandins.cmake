# cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<folder> -P packagestandins.cmake
#
# tools/package with stand-ins for cmake, cpack and the check first on PATH,
# in a copy of the repository made of links, in seconds: a check that finds
# problems, a build that fails, and a CPack run that makes no package or two,
# must each end the script with a non-zero status, no package path printed
# and no new package in build/package/; one package is printed and kept, in
# place of its own product's older one. Another product's package stays
# whatever happens.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../support/scriptsupport.cmake)

set(root ${WORK_DIR}/repository)
set(bin ${WORK_DIR}/bin)
file(REMOVE_RECURSE ${WORK_DIR})
suite_link_repository(${root} ${SOURCE_DIR})
file(MAKE_DIRECTORY ${bin})
# The stand-ins: the build fails when STANDIN_BUILD_FAILS is set; the build
# of the check makes a check that ends with STANDIN_CHECK_STATUS; CPack
# writes STANDIN_PACKAGES packages into its -B folder.
file(WRITE ${bin}/cmake "#!/bin/sh
for argument; do
    if [ \"$argument\" = --build ] && [ -n \"$STANDIN_BUILD_FAILS\" ]; then
        echo 'stand-in build failed' >&2
        exit 2
    fi
    if [ \"$argument\" = suite-launcher-check ]; then
        mkdir -p build/package-build/suite-launcher
        printf '#!/bin/sh\\necho stand-in report\\nexit %s\\n' \"$STANDIN_CHECK_STATUS\" \\
            > build/package-build/suite-launcher/suite-launcher-check
        chmod +x build/package-build/suite-launcher/suite-launcher-check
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

# case(<name> <build fails: 0|1> <check status> <packages> <expect success: 0|1>)
function(case name fails check packages succeeds)
    file(REMOVE_RECURSE ${root}/build)
    file(MAKE_DIRECTORY ${root}/build/package ${root}/build/package-build)
    file(WRITE ${root}/build/package/other_1.0_amd64.deb "another product's package")
    file(WRITE ${root}/build/package/product1_2.0_amd64.deb "this product's older package")
    set(environment "PATH=${bin}:$ENV{PATH}" "STANDIN_PACKAGES=${packages}"
        "STANDIN_CHECK_STATUS=${check}")
    if(fails)
        list(APPEND environment STANDIN_BUILD_FAILS=1)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${root}/tools/package
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    file(GLOB left RELATIVE ${root}/build/package ${root}/build/package/*.deb)
    if(succeeds)
        if(NOT result EQUAL 0 OR NOT left STREQUAL "other_1.0_amd64.deb;product1_2.1_amd64.deb"
           OR NOT output MATCHES "product1_2\\.1_amd64\\.deb\n$")
            message(FATAL_ERROR "${name}: exit ${result}, packages left: ${left}, printed:\n"
                                "${output}\n${errors}")
        endif()
    elseif(result EQUAL 0 OR output MATCHES "\\.deb"
           OR NOT left STREQUAL "other_1.0_amd64.deb;product1_2.0_amd64.deb")
        message(FATAL_ERROR "${name}: tools/package exited ${result}, left ${left} and "
                            "printed:\n${output}\n${errors}")
    endif()
    # The sample, when no folder is named.
    if(NOT output MATCHES "Product folder: [^\n]*/data\n")
        message(FATAL_ERROR "${name}: tools/package did not name the sample's folder:\n${output}")
    endif()
    if(check EQUAL 1 AND NOT errors MATCHES "stand-in report\n.*found problems")
        message(FATAL_ERROR "${name}: the check's report is not on standard error:\n${errors}")
    endif()
    message(STATUS "${name}: exit ${result}, packages left: ${left}")
endfunction()

case("the check finds problems" 0 1 1 0)
case("the check fails" 0 2 1 0)
case("the build fails" 1 0 1 0)
case("CPack makes no package" 0 0 0 0)
case("CPack makes two packages" 0 0 2 0)
case("CPack makes one package" 0 0 1 1)
file(REMOVE_RECURSE ${WORK_DIR})
