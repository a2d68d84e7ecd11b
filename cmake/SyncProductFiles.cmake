# cmake -DPRODUCT_DIR=<folder> -DAPP_DIR=<folder> -DMANIFEST=<file> -P SyncProductFiles.cmake
#
# Makes the application directory's product files those of the product
# folder: copies the settings files and pictures that are new or changed, and
# deletes those that the last run copied and the product no longer has, so
# that a picture or language file taken out of the product is not shown from
# the build. Files that the build did not copy are left alone. MANIFEST lists
# what was copied, one path a line, relative to both folders.
cmake_minimum_required(VERSION 3.25)

foreach(variable PRODUCT_DIR APP_DIR MANIFEST)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "SyncProductFiles.cmake needs -D${variable}=")
    endif()
endforeach()

file(GLOB files LIST_DIRECTORIES false RELATIVE "${PRODUCT_DIR}"
    "${PRODUCT_DIR}/ProductConfig.xml"
    "${PRODUCT_DIR}/ProductConfig.*.xml")
file(GLOB_RECURSE pictures LIST_DIRECTORIES false RELATIVE "${PRODUCT_DIR}"
    "${PRODUCT_DIR}/images/*.png")
list(APPEND files ${pictures})
list(SORT files)

set(copied)
if(EXISTS "${MANIFEST}")
    file(STRINGS "${MANIFEST}" copied)
endif()
foreach(file IN LISTS copied)
    if(NOT file IN_LIST files)
        file(REMOVE "${APP_DIR}/${file}")
    endif()
endforeach()

foreach(file IN LISTS files)
    # Equal contents are left as they are, time stamps too, so nothing that
    # depends on them rebuilds.
    get_filename_component(folder "${APP_DIR}/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${PRODUCT_DIR}/${file}" "${APP_DIR}/${file}" ONLY_IF_DIFFERENT)
endforeach()

list(JOIN files "\n" content)
file(WRITE "${MANIFEST}.new" "${content}\n")
file(RENAME "${MANIFEST}.new" "${MANIFEST}")
