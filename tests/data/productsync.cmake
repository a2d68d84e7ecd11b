# cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<folder> -P productsync.cmake
#
# A build of a small product of its own, built, changed and built again: the
# application directory then holds the product's files as they are now, and
# a file put there by hand stays.
set(product ${WORK_DIR}/product)
set(build ${WORK_DIR}/build)
set(app ${build}/suite-launcher)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${product}/images ${product}/package)
file(COPY ${SOURCE_DIR}/data/package/copyright DESTINATION ${product}/package)
file(COPY ${SOURCE_DIR}/data/ProductConfig.xml DESTINATION ${product})
file(COPY_FILE ${SOURCE_DIR}/data/ProductConfig.xml ${product}/ProductConfig.de.xml)
foreach(picture suite_icon.png logo.png logo@2x.png)
    file(COPY ${SOURCE_DIR}/data/images/${picture} DESTINATION ${product}/images)
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed:\n${output}")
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

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G "Unix Makefiles"
    -DSUITE_PRODUCT_DIR=${product} -DBUILD_TESTING=OFF)
run(${CMAKE_COMMAND} --build ${build} --target product-data)
expect_same_files(ProductConfig.xml ProductConfig.de.xml images/suite_icon.png images/logo.png
    images/logo@2x.png)

# Taken out of the product: a picture and a language file. Changed: another
# picture. Put beside them by hand: one more.
file(REMOVE ${product}/images/logo@2x.png ${product}/ProductConfig.de.xml)
file(COPY_FILE ${SOURCE_DIR}/data/images/suite_icon@2x.png ${product}/images/logo.png)
file(WRITE ${app}/images/by-hand.png "not the build's")
run(${CMAKE_COMMAND} --build ${build} --target product-data)

expect_same_files(ProductConfig.xml images/suite_icon.png images/logo.png)
foreach(file images/logo@2x.png ProductConfig.de.xml)
    if(EXISTS ${app}/${file})
        message(FATAL_ERROR "${file}, taken out of the product, stayed in the application directory")
    endif()
endforeach()
if(NOT EXISTS ${app}/images/by-hand.png)
    message(FATAL_ERROR "A file the build did not put there was removed")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
