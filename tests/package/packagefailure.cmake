# cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<folder> -P packagefailure.cmake
#
# tools/package on a product folder that does not exist, in a copy of the
# repository made of links (so its build/ is a fresh one of its own) that
# holds a package from an older build: the script must fail, naming the
# folder, print no package path and leave no package but the older one.
include(${CMAKE_CURRENT_LIST_DIR}/../support/scriptsupport.cmake)

set(root ${WORK_DIR}/repository)
file(REMOVE_RECURSE ${WORK_DIR})
suite_link_repository(${root} ${SOURCE_DIR})
set(older ${root}/build/package/suite-launcher_0.9_amd64.deb)
file(WRITE ${older} "a package from an older build")

execute_process(
    COMMAND ${root}/tools/package -DSUITE_PRODUCT_DIR=${WORK_DIR}/no-such-product
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message(STATUS "tools/package said:\n${output}\n${errors}")

if(result EQUAL 0)
    message(FATAL_ERROR "tools/package exited 0 on a missing product folder")
endif()
if(NOT errors MATCHES "no-such-product")
    message(FATAL_ERROR "tools/package failed without naming the missing product folder")
endif()
if(output MATCHES "Debian package:" OR output MATCHES "\\.deb")
    message(FATAL_ERROR "tools/package printed a package after failing")
endif()
file(GLOB_RECURSE packages RELATIVE ${root}/build/package ${root}/build/package/*.deb)
if(NOT packages STREQUAL "suite-launcher_0.9_amd64.deb")
    message(FATAL_ERROR "tools/package left these packages after failing: ${packages}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
