# cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<folder> -P twoproducts.cmake
#
# tools/package as two product makers run it, one after the other in one
# checkout, on product folders that are not the sample: each with its own
# identity (id, package, command, version, words), its own member
# applications (one bundle with Info.plist, one an AppDir with a space in its
# name), a German language file, and a Japanese or an Arabic and a Hebrew one.
# The first run builds the program; the second only packages: it compiles
# nothing, and neither does the sample packaged after them. Each package must
# carry its product's bundles with Debian's permissions and none of another
# product's. The packages stay in WORK_DIR/deb for
# tst_twoproducts, which installs them side by side.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../support/scriptsupport.cmake)

set(root ${WORK_DIR}/repository)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${root} ${WORK_DIR}/deb)

# A copy of the repository made of links, so the script's build/ is its own.
suite_link_repository(${root} ${SOURCE_DIR})

function(write_config file title dvd video feature)
    file(WRITE ${file} "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<config_root>
    <ProductName>${title}</ProductName>
    <Title>${title}</Title>
    <copyRight>© 2026 ${title}.%A fictional product.</copyRight>
    <DVDName>${dvd}</DVDName>
    <DVDFeatureName>${feature}</DVDFeatureName>
    <DVDDescription>${dvd} cuts reels.</DVDDescription>
    <VideoName>${video}</VideoName>
    <VideoFeatureName>${feature}</VideoFeatureName>
    <VideoDescription>${video} grades frames.</VideoDescription>
    <HomePage>https://www.example.net/${dvd}/</HomePage>
    <AID></AID>
    <RegnowURL></RegnowURL>
    <Order>https://store.example.net/${dvd}</Order>
    ${ARGN}
</config_root>
")
endfunction()

# make_product(<folder> <title> <German title> <dvd> <video> <identity body>)
# Written as a maker's umask may leave them: the package's permissions must
# not depend on it.
function(make_product product title title_de dvd video identity)
    file(COPY ${SOURCE_DIR}/data/images DESTINATION ${product})
    file(COPY ${SOURCE_DIR}/data/package/copyright DESTINATION ${product}/package)
    write_config(${product}/ProductConfig.xml "${title}" "${dvd}" "${video}" "Reels and Frames")
    write_config(${product}/ProductConfig.de.xml "${title_de}" "${dvd}" "${video}"
        "Filmrollen und Bilder" "<Summary>Filmrollen und Bilder von ${title_de}</Summary>
    <Description>${title_de} schneidet Filmrollen.

Ein zweiter Absatz.</Description>")
    file(WRITE ${product}/package/identity.xml
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<identity>\n${identity}</identity>\n")
    set(reel ${product}/${dvd}.app/Contents)
    file(WRITE ${reel}/Info.plist "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>${dvd}</string></dict></plist>
")
    file(WRITE ${reel}/MacOS/${dvd} "#!/bin/sh\nexit 0\n")
    file(CHMOD ${reel}/MacOS/${dvd} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(frame "${product}/${video}.app")
    file(WRITE "${frame}/AppRun" "#!/bin/sh\nexit 0\n")
    file(WRITE "${frame}/usr/share/presets.txt" "warm\ncool\n")
    file(CHMOD "${frame}/AppRun" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_WRITE GROUP_EXECUTE)
    file(CHMOD "${frame}/usr/share/presets.txt" FILE_PERMISSIONS OWNER_READ OWNER_WRITE
        GROUP_READ GROUP_WRITE)
endfunction()

set(harbor ${WORK_DIR}/harborline)
make_product(${harbor} "Harborline Video Suite" "Harborline Videostudio" ReelSmith
    "Frame Kit" "    <id>net.example.harborline</id>
    <package>harborline</package>
    <command>harborline</command>
    <version>2.1</version>
    <maintainer email=\"deb@example.net\">Harbor Finch Media</maintainer>
    <summary>Reels and frames for the harbour</summary>
    <description>
        Harborline cuts reels with ReelSmith and grades frames with Frame
        Foundry.

        Both start from one window.
    </description>
    <changelog>
        <release version=\"2.1\" date=\"2026-05-04\">
            <change>Frame Kit grades in batches.</change>
        </release>
        <release version=\"2.0\" date=\"2026-01-12\">
            <change>First release.</change>
        </release>
    </changelog>
")
write_config(${harbor}/ProductConfig.ja.xml "ハーバーライン" ReelSmith "Frame Kit" "リールとフレーム")

set(meadow ${WORK_DIR}/meadowlark)
make_product(${meadow} "Meadowlark Sound Studio" "Meadowlark Tonstudio" TrackMill
    "Wave Kit" "    <id>org.example.meadowlark</id>
    <package>meadowlark-studio</package>
    <version>0.9.3</version>
    <maintainer email=\"pkg@example.org\">Meadowlark Audio</maintainer>
    <depends>gstreamer1.0-plugins-good</depends>
    <section>sound</section>
    <category>AudioVideo</category>
    <category>Audio</category>
    <category>Mixer</category>
")
write_config(${meadow}/ProductConfig.ar.xml "استوديو ميدولارك" TrackMill "Wave Kit" "بكرات وإطارات")
write_config(${meadow}/ProductConfig.he.xml "אולפן מדולארק" TrackMill "Wave Kit" "סלילים ומסגרות")

# package(<product folder> <deb name>): tools/package on it, which must say
# the folder and print the package it left in build/package/; its build
# output in `built`.
function(package product deb)
    execute_process(COMMAND ${root}/tools/package -DSUITE_PRODUCT_DIR=${product}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "tools/package on ${product} failed:\n${output}\n${errors}")
    endif()
    if(NOT output MATCHES "Product folder: ${product}\n"
       OR NOT output MATCHES "\n${root}/build/package/${deb}\n$"
       OR NOT EXISTS ${root}/build/package/${deb})
        message(FATAL_ERROR "tools/package did not name ${product} and ${deb}:\n${output}")
    endif()
    set(built "${output}" PARENT_SCOPE)
endfunction()

package(${harbor} harborline_2.1_amd64.deb)
# A product is data: the second product reuses the program built for the
# first.
string(TIMESTAMP start "%s")
package(${meadow} meadowlark-studio_0.9.3_amd64.deb)
string(TIMESTAMP end "%s")
math(EXPR seconds "${end} - ${start}")
message(STATUS "The second product packaged in ${seconds} s")
if(built MATCHES "Building CXX object|Linking CXX")
    message(FATAL_ERROR "Packaging the second product compiled:\n${built}")
endif()

# And the sample after them: its placeholder bundles, built with the
# program, go in, and nothing of the makers' products.
package(${root}/data brightwater-studio_1.1.0_amd64.deb)
if(built MATCHES "Building CXX object|Linking CXX")
    message(FATAL_ERROR "Packaging the sample after them compiled:\n${built}")
endif()
# Each product's package stays beside the others.
file(GLOB kept RELATIVE ${root}/build/package ${root}/build/package/*.deb)
if(NOT kept STREQUAL "brightwater-studio_1.1.0_amd64.deb;harborline_2.1_amd64.deb;meadowlark-studio_0.9.3_amd64.deb")
    message(FATAL_ERROR "build/package/ holds ${kept}")
endif()
file(RENAME ${root}/build/package/harborline_2.1_amd64.deb ${WORK_DIR}/deb/harborline_2.1_amd64.deb)
file(RENAME ${root}/build/package/meadowlark-studio_0.9.3_amd64.deb
    ${WORK_DIR}/deb/meadowlark-studio_0.9.3_amd64.deb)
suite_run(dpkg-deb --contents ${root}/build/package/brightwater-studio_1.1.0_amd64.deb)
if(NOT output MATCHES "/usr/lib/brightwater-studio/DiscForge.app/Contents/MacOS/DiscForge\n"
   OR output MATCHES "ReelSmith|TrackMill|harborline|meadowlark")
    message(FATAL_ERROR "The sample's package after the makers' holds:\n${output}")
endif()

# Each identity's section and menu categories, the defaults for the one
# that names none.
function(expect_filed deb id section categories)
    suite_run(dpkg-deb --field ${WORK_DIR}/deb/${deb}_amd64.deb Section)
    if(NOT output STREQUAL "${section}\n")
        message(FATAL_ERROR "${deb}: Section ${output}, not ${section}")
    endif()
    set(unpacked ${WORK_DIR}/unpacked-${deb})
    suite_run(dpkg-deb -x ${WORK_DIR}/deb/${deb}_amd64.deb ${unpacked})
    file(STRINGS ${unpacked}/usr/share/applications/${id}.desktop line REGEX "^Categories=")
    if(NOT line STREQUAL "Categories=${categories}")
        message(FATAL_ERROR "${deb}: ${line}, not Categories=${categories}")
    endif()
    file(REMOVE_RECURSE ${unpacked})
endfunction()
expect_filed(harborline_2.1 net.example.harborline video "AudioVideo\;Video\;")
expect_filed(meadowlark-studio_0.9.3 org.example.meadowlark sound "AudioVideo\;Audio\;Mixer\;")

# What each installs: its product's bundles, with Debian's permissions, and
# none of the sample's.
foreach(product harborline/harborline_2.1 meadowlark-studio/meadowlark-studio_0.9.3)
    string(REGEX REPLACE "/.*" "" name ${product})
    string(REGEX REPLACE ".*/" "" deb ${product})
    suite_run(dpkg-deb --contents ${WORK_DIR}/deb/${deb}_amd64.deb)
    set(contents "${output}")
    set(app "./usr/lib/${name}")
    if(name STREQUAL "harborline")
        set(dvd ReelSmith)
        set(video "Frame Kit")
    else()
        set(dvd TrackMill)
        set(video "Wave Kit")
    endif()
    foreach(expected
            "-rwxr-xr-x [^\n]* ${app}/${dvd}.app/Contents/MacOS/${dvd}\n"
            "-rw-r--r-- [^\n]* ${app}/${dvd}.app/Contents/Info.plist\n"
            "-rwxr-xr-x [^\n]* ${app}/${video}.app/AppRun\n"
            "-rw-r--r-- [^\n]* ${app}/${video}.app/usr/share/presets.txt\n"
            "drwxr-xr-x [^\n]* ${app}/${video}.app/usr/share/\n")
        if(NOT contents MATCHES "${expected}")
            message(FATAL_ERROR "${deb} has no line matching '${expected}':\n${contents}")
        endif()
    endforeach()
    if(contents MATCHES "DiscForge|ClipCraft|brightwater")
        message(FATAL_ERROR "${deb} carries the sample's files:\n${contents}")
    endif()
endforeach()
# The build stays for the odd products' test (tst_oddproducts); a cleanup
# test removes it.
