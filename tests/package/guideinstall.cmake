# cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<folder> -P guideinstall.cmake
#
# The guide's install commands ("Building and installing" in
# docs/product.md), run as written in a copy of the repository made of links,
# with its product folder and prefix put in: first for the sample, then after
# a switch to a maker's product. Each install holds the product under its own
# names and works; after the switch the build's application directory holds
# only the new product's bundles, and nothing of the sample is installed.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../support/scriptsupport.cmake)

set(root ${WORK_DIR}/repository)
file(REMOVE_RECURSE ${WORK_DIR})
suite_link_repository(${root} ${SOURCE_DIR})

# The commands: the first sh block of the section.
file(READ ${SOURCE_DIR}/docs/product.md guide)
string(FIND "${guide}" "\n## Building and installing\n" at)
string(SUBSTRING "${guide}" ${at} -1 guide)
if(NOT guide MATCHES "\n```sh\n([^`]*)```")
    message(FATAL_ERROR "The guide's section has no sh block of commands")
endif()
set(commands "${CMAKE_MATCH_1}")
if(NOT commands MATCHES "/path/to/my-product" OR NOT commands MATCHES "/opt/brightwater")
    message(FATAL_ERROR "The guide's commands name no product folder or prefix:\n${commands}")
endif()

# run_guide(<product folder> <prefix>)
function(run_guide product prefix)
    string(REPLACE "/path/to/my-product" "${product}" script "${commands}")
    string(REPLACE "/opt/brightwater" "${prefix}" script "${script}")
    file(WRITE ${WORK_DIR}/commands.sh "set -euo pipefail\nunset DISPLAY WAYLAND_DISPLAY\n${script}")
    message(STATUS "Running the guide's commands:\n${script}")
    execute_process(COMMAND bash ${WORK_DIR}/commands.sh WORKING_DIRECTORY ${root}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The guide's commands failed (${result}):\n${output}")
    endif()
endfunction()

function(expect_files prefix)
    foreach(file ${ARGN})
        if(NOT EXISTS "${prefix}/${file}")
            message(FATAL_ERROR "${prefix}/${file} was not installed")
        endif()
    endforeach()
endfunction()

# The sample.
set(sample_prefix ${WORK_DIR}/sample-prefix)
run_guide(${root}/data ${sample_prefix})
expect_files(${sample_prefix} bin/brightwater-studio
    lib/brightwater-studio/suite-launcher lib/brightwater-studio/ProductConfig.xml
    lib/brightwater-studio/DiscForge.app/Contents/MacOS/DiscForge
    share/applications/com.example.brightwater.desktop
    share/metainfo/com.example.brightwater.metainfo.xml
    share/icons/hicolor/48x48/apps/com.example.brightwater.png
    share/doc/brightwater-studio/changelog.gz share/man/man1/brightwater-studio.1.gz)

# A maker's product, from the same build.
set(product ${WORK_DIR}/product)
file(COPY ${SOURCE_DIR}/data/images DESTINATION ${product})
file(COPY ${SOURCE_DIR}/data/package/copyright DESTINATION ${product}/package)
file(READ ${SOURCE_DIR}/data/ProductConfig.xml config)
string(REPLACE "Brightwater Media Studio" "Lakeshore Film Kit" config "${config}")
string(REPLACE "DiscForge" "ReelSmith" config "${config}")
string(REPLACE "ClipCraft" "FrameKit" config "${config}")
file(WRITE ${product}/ProductConfig.xml "${config}")
file(WRITE ${product}/package/identity.xml "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<identity>
    <id>org.example.lakeshore</id>
    <package>lakeshore-film-kit</package>
    <command>lakeshore</command>
    <version>3.0</version>
    <maintainer email=\"deb@example.org\">Lakeshore Films</maintainer>
</identity>
")
foreach(member ReelSmith FrameKit)
    file(WRITE ${product}/${member}.app/Contents/MacOS/${member} "#!/bin/sh\nexit 0\n")
    file(CHMOD ${product}/${member}.app/Contents/MacOS/${member}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(maker_prefix ${WORK_DIR}/maker-prefix)
run_guide(${product} ${maker_prefix})
expect_files(${maker_prefix} bin/lakeshore lib/lakeshore-film-kit/suite-launcher
    lib/lakeshore-film-kit/ReelSmith.app/Contents/MacOS/ReelSmith
    share/applications/org.example.lakeshore.desktop
    share/metainfo/org.example.lakeshore.metainfo.xml
    share/doc/lakeshore-film-kit/changelog.gz share/man/man1/lakeshore.1.gz)
file(GLOB_RECURSE installed RELATIVE ${maker_prefix} ${maker_prefix}/*)
foreach(file IN LISTS installed)
    if(file MATCHES "DiscForge|ClipCraft|brightwater|suite-launcher-check")
        message(FATAL_ERROR "The maker's install holds ${file}")
    endif()
endforeach()
# The build's application directory: the new product's bundles alone.
set(app ${root}/build/dev/suite-launcher)
foreach(bundle DiscForge.app ClipCraft.app)
    if(EXISTS ${app}/${bundle})
        message(FATAL_ERROR "${bundle} of the sample stayed in ${app} after the switch")
    endif()
endforeach()
expect_files(${app} ReelSmith.app/Contents/MacOS/ReelSmith FrameKit.app/Contents/MacOS/FrameKit)
file(REMOVE_RECURSE ${WORK_DIR})
