# cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<folder> -P makerpackage.cmake
#
# tools/package as a product maker runs it, on a product folder that is not
# the sample: own member applications (one bundle with Info.plist, one an
# AppDir with a space in its name) and a German language file. The package
# must carry the product's bundles with their programs executable and none of
# the sample's, depend on every face the window was measured in and name its
# menu entry in German too. The package stays in WORK_DIR/deb.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../support/scriptsupport.cmake)

set(root ${WORK_DIR}/repository)
set(product ${WORK_DIR}/product)
set(unpacked ${WORK_DIR}/unpacked)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${root} ${product}/package ${WORK_DIR}/deb)

# A copy of the repository made of links, so the script's build/ is its own.
suite_link_repository(${root} ${SOURCE_DIR})

# The product: the sample's pictures and copyright, texts of its own.
file(COPY ${SOURCE_DIR}/data/images DESTINATION ${product})
file(COPY ${SOURCE_DIR}/data/package/copyright DESTINATION ${product}/package)
function(write_config file title product_name feature)
    file(WRITE ${file} "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<config_root>
    <ProductName>${product_name}</ProductName>
    <Title>${title}</Title>
    <copyRight>© 2026 Harbor Finch Media.%A fictional product.</copyRight>
    <DVDName>ReelSmith</DVDName>
    <DVDFeatureName>${feature}</DVDFeatureName>
    <DVDDescription>ReelSmith cuts reels.</DVDDescription>
    <VideoName>Frame Foundry</VideoName>
    <VideoFeatureName>${feature}</VideoFeatureName>
    <VideoDescription>Frame Foundry grades frames.</VideoDescription>
    <HomePage>https://www.example.net/harborline/</HomePage>
    <AID></AID>
    <RegnowURL></RegnowURL>
    <Order>https://store.example.net/harborline</Order>
</config_root>
")
endfunction()
write_config(${product}/ProductConfig.xml "Harborline Video Suite" "Harborline Video Suite"
    "Reels and Frames")
write_config(${product}/ProductConfig.de.xml "Harborline Videostudio" "Harborline Videostudio"
    "Filmrollen und Bilder")

# Written as a maker's umask may leave them: the package's permissions must
# not depend on it.
set(reel ${product}/ReelSmith.app/Contents)
file(WRITE ${reel}/Info.plist "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>ReelSmith</string></dict></plist>
")
file(WRITE ${reel}/MacOS/ReelSmith "#!/bin/sh\nexit 0\n")
file(CHMOD ${reel}/MacOS/ReelSmith FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(frame "${product}/Frame Foundry.app")
file(WRITE "${frame}/AppRun" "#!/bin/sh\nexit 0\n")
file(WRITE "${frame}/usr/share/frame-foundry/presets.txt" "warm\ncool\n")
file(CHMOD "${frame}/AppRun" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_WRITE GROUP_EXECUTE)
file(CHMOD "${frame}/usr/share/frame-foundry/presets.txt" FILE_PERMISSIONS OWNER_READ OWNER_WRITE
    GROUP_READ GROUP_WRITE)

suite_run(${root}/tools/package -DSUITE_PRODUCT_DIR=${product}
    -DSUITE_PACKAGE_NAME=harborline -DSUITE_PACKAGE_VERSION=2.1
    "-DSUITE_PACKAGE_MAINTAINER=Harbor Finch Media <deb@example.net>"
    -DSUITE_PACKAGE_ID=net.example.harborline)
set(deb ${WORK_DIR}/deb/harborline_2.1_amd64.deb)
file(GLOB made ${root}/build/package/*.deb)
file(RENAME ${made} ${deb})

# What it installs: the product's bundles, with Debian's permissions, and
# none of the sample's.
suite_run(dpkg-deb --contents ${deb})
set(contents "${output}")
set(app "./usr/lib/suite-launcher")
foreach(expected
        "-rwxr-xr-x [^\n]* ${app}/ReelSmith.app/Contents/MacOS/ReelSmith\n"
        "-rw-r--r-- [^\n]* ${app}/ReelSmith.app/Contents/Info.plist\n"
        "-rwxr-xr-x [^\n]* ${app}/Frame Foundry.app/AppRun\n"
        "-rw-r--r-- [^\n]* ${app}/Frame Foundry.app/usr/share/frame-foundry/presets.txt\n"
        "drwxr-xr-x [^\n]* ${app}/Frame Foundry.app/usr/share/\n")
    if(NOT contents MATCHES "${expected}")
        message(FATAL_ERROR "The package has no line matching '${expected}':\n${contents}")
    endif()
endforeach()
if(contents MATCHES "DiscForge|ClipCraft")
    message(FATAL_ERROR "The package carries the sample's bundles:\n${contents}")
endif()

# Every face the window was measured in: Liberation Sans for Helvetica and
# Arial, DejaVu Sans for Verdana.
suite_run(dpkg-deb --field ${deb} Depends)
set(depends ", ${output}")
foreach(face "fonts-liberation2" "fonts-dejavu-core")
    if(NOT depends MATCHES ", ${face}[ ,|\n]")
        message(FATAL_ERROR "The package does not depend on ${face}: ${output}")
    endif()
endforeach()

# The menu entry in the product's German too.
suite_run(dpkg-deb -x ${deb} ${unpacked})
file(STRINGS ${unpacked}/usr/share/applications/suite-launcher.desktop entry)
if(NOT "Name=Harborline Video Suite" IN_LIST entry
   OR NOT "Name[de]=Harborline Videostudio" IN_LIST entry)
    message(FATAL_ERROR "The menu entry misses its English or German name:\n${entry}")
endif()

# The check tool from the package finds what each button starts.
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${unpacked}/usr/bin/suite-launcher-check OUTPUT_VARIABLE report
    ERROR_VARIABLE report)
foreach(expected "ok +ReelSmith.app starts Contents/MacOS/ReelSmith"
        "ok +Frame Foundry.app starts AppRun")
    if(NOT report MATCHES "${expected}")
        message(FATAL_ERROR "The packaged check does not say '${expected}':\n${report}")
    endif()
endforeach()

file(REMOVE_RECURSE ${root} ${product} ${unpacked})
