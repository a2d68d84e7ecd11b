# cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<folder> -P productsync.cmake
#
# A build of a small product of its own, built, changed and built again: the
# application directory then holds the product's files as they are now, its
# member application bundles with their programs executable, and a file put
# there by hand stays.
include(${CMAKE_CURRENT_LIST_DIR}/../support/scriptsupport.cmake)

set(product ${WORK_DIR}/product)
set(build ${WORK_DIR}/build)
set(app ${build}/suite-launcher)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${product}/images ${product}/package)
file(COPY ${SOURCE_DIR}/data/package/copyright DESTINATION ${product}/package)
file(WRITE ${product}/package/identity.xml "<identity><id>com.example.sync</id>
<package>sync-test</package><version>1.0</version>
<maintainer email=\"deb@example.com\">Sync Test</maintainer></identity>\n")
file(COPY ${SOURCE_DIR}/data/ProductConfig.xml DESTINATION ${product})
file(COPY_FILE ${SOURCE_DIR}/data/ProductConfig.xml ${product}/ProductConfig.de.xml)
foreach(picture suite_icon.png logo.png logo@2x.png)
    file(COPY ${SOURCE_DIR}/data/images/${picture} DESTINATION ${product}/images)
endforeach()
# Two bundles: one with Info.plist and a space in its name, one an AppDir
# with a link in it; a helper program not yet executable.
set(reel "${product}/Reel Smith.app/Contents")
file(WRITE "${reel}/Info.plist" "<plist><dict><key>CFBundleExecutable</key><string>Reel Smith</string></dict></plist>\n")
file(WRITE "${reel}/MacOS/Reel Smith" "#!/bin/sh\n")
file(WRITE "${reel}/MacOS/helper" "#!/bin/sh\n")
file(CHMOD "${reel}/MacOS/Reel Smith" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE ${product}/FrameFoundry.app/AppRun "#!/bin/sh\n")
file(CHMOD ${product}/FrameFoundry.app/AppRun FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE ${product}/FrameFoundry.app/usr/share/icon.png "not a picture")
file(CREATE_LINK usr/share/icon.png ${product}/FrameFoundry.app/.DirIcon SYMBOLIC)
set(bundle_files "Reel Smith.app/Contents/Info.plist" "Reel Smith.app/Contents/MacOS/Reel Smith"
    "Reel Smith.app/Contents/MacOS/helper" FrameFoundry.app/AppRun
    FrameFoundry.app/usr/share/icon.png)

# expect_executable(<file> <TRUE|FALSE>)
function(expect_executable file want)
    execute_process(COMMAND test -x "${app}/${file}" RESULT_VARIABLE result)
    if(result EQUAL 0)
        set(have TRUE)
    else()
        set(have FALSE)
    endif()
    if(NOT have STREQUAL want)
        message(FATAL_ERROR "${file} in the application directory: executable is ${have}, the product's is ${want}")
    endif()
endfunction()

function(expect_same_files)
    foreach(file ${ARGN})
        if(NOT EXISTS ${app}/${file})
            message(FATAL_ERROR "${file} is missing from the application directory")
        endif()
        file(SHA256 ${product}/${file} want)
        file(SHA256 ${app}/${file} have)
        if(NOT want STREQUAL have)
            message(FATAL_ERROR "${file} in the application directory is not the product's")
        endif()
    endforeach()
endfunction()

suite_run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G "Unix Makefiles"
    -DSUITE_PRODUCT_DIR=${product} -DBUILD_TESTING=OFF)
suite_run(${CMAKE_COMMAND} --build ${build} --target product-data)
expect_same_files(ProductConfig.xml ProductConfig.de.xml images/suite_icon.png images/logo.png
    images/logo@2x.png ${bundle_files})
expect_executable("Reel Smith.app/Contents/MacOS/Reel Smith" TRUE)
expect_executable("Reel Smith.app/Contents/MacOS/helper" FALSE)
expect_executable(FrameFoundry.app/AppRun TRUE)
file(READ_SYMLINK ${app}/FrameFoundry.app/.DirIcon link)
if(NOT link STREQUAL "usr/share/icon.png")
    message(FATAL_ERROR "The AppDir's link became '${link}'")
endif()

# Taken out of the product: a picture, a language file and a bundle.
# Changed: another picture, and the helper made executable. Put beside them
# by hand: one more picture and a file in the remaining bundle.
file(REMOVE ${product}/images/logo@2x.png ${product}/ProductConfig.de.xml)
file(REMOVE_RECURSE ${product}/FrameFoundry.app)
file(COPY_FILE ${SOURCE_DIR}/data/images/suite_icon@2x.png ${product}/images/logo.png)
file(CHMOD "${reel}/MacOS/helper" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE ${app}/images/by-hand.png "not the build's")
file(WRITE "${app}/Reel Smith.app/Contents/by-hand.txt" "not the build's")
suite_run(${CMAKE_COMMAND} --build ${build} --target product-data)

expect_same_files(ProductConfig.xml images/suite_icon.png images/logo.png
    "Reel Smith.app/Contents/MacOS/helper")
expect_executable("Reel Smith.app/Contents/MacOS/helper" TRUE)
# The whole bundle, folders too: an empty one would still look like a bundle.
foreach(file images/logo@2x.png ProductConfig.de.xml FrameFoundry.app)
    if(EXISTS ${app}/${file} OR IS_SYMLINK ${app}/${file})
        message(FATAL_ERROR "${file}, taken out of the product, stayed in the application directory")
    endif()
endforeach()
foreach(file images/by-hand.png "Reel Smith.app/Contents/by-hand.txt")
    if(NOT EXISTS "${app}/${file}")
        message(FATAL_ERROR "${file}, which the build did not put there, was removed")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
