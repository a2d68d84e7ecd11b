# cmake -DPRODUCT_DIR=<folder> -DAPP_DIR=<folder> -DMANIFEST=<file>
#       [-DPLACEHOLDER_DIR=<folder> -DPLACEHOLDERS=<Name>|<Name>] -P SyncProductFiles.cmake
#
# Makes the application directory's product files those of the product
# folder: copies the settings files, pictures, identity and copyright (package/,
# for the check beside the program) and member application bundles
# (<Name>.app folders) that are new or changed, and deletes those that the
# last run copied and the product no longer has, so that a picture, language
# file or bundle taken out of the product, or left by the product before a
# switch, is not shown or started from the build. The bundles PLACEHOLDERS
# names come from PLACEHOLDER_DIR instead (the sample's placeholders). Files
# that the build did not copy are left alone. MANIFEST lists what was copied,
# one path a line, relative to the application directory.
cmake_minimum_required(VERSION 3.25)

foreach(variable PRODUCT_DIR APP_DIR MANIFEST)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "SyncProductFiles.cmake needs -D${variable}=")
    endif()
endforeach()

file(GLOB files LIST_DIRECTORIES false RELATIVE "${PRODUCT_DIR}"
    "${PRODUCT_DIR}/ProductConfig.xml"
    "${PRODUCT_DIR}/ProductConfig.*.xml"
    "${PRODUCT_DIR}/package/identity.xml"
    "${PRODUCT_DIR}/package/copyright")
file(GLOB_RECURSE pictures LIST_DIRECTORIES false RELATIVE "${PRODUCT_DIR}"
    "${PRODUCT_DIR}/images/*.png")
list(APPEND files ${pictures})
# A bundle's files keep their permissions, so its programs stay executable,
# and its symbolic links stay links (an AppDir often has some).
set(bundle_files)
file(GLOB bundles LIST_DIRECTORIES true RELATIVE "${PRODUCT_DIR}" "${PRODUCT_DIR}/*.app")
foreach(bundle IN LISTS bundles)
    if(IS_DIRECTORY "${PRODUCT_DIR}/${bundle}")
        file(GLOB_RECURSE contents LIST_DIRECTORIES false RELATIVE "${PRODUCT_DIR}"
            "${PRODUCT_DIR}/${bundle}/*")
        list(APPEND bundle_files ${contents})
    endif()
endforeach()
set(placeholder_files)
if(DEFINED PLACEHOLDERS AND NOT PLACEHOLDERS STREQUAL "")
    string(REPLACE "|" ";" placeholders "${PLACEHOLDERS}")
    foreach(name IN LISTS placeholders)
        file(GLOB_RECURSE contents LIST_DIRECTORIES false RELATIVE "${PLACEHOLDER_DIR}"
            "${PLACEHOLDER_DIR}/${name}.app/*")
        list(APPEND placeholder_files ${contents})
    endforeach()
endif()
list(SORT files)
list(SORT bundle_files)
list(SORT placeholder_files)

set(copied)
if(EXISTS "${MANIFEST}")
    file(STRINGS "${MANIFEST}" copied)
endif()
foreach(file IN LISTS copied)
    if(NOT file IN_LIST files AND NOT file IN_LIST bundle_files
       AND NOT file IN_LIST placeholder_files)
        file(REMOVE "${APP_DIR}/${file}")
        # A bundle taken out goes as a whole: no empty folder is left that
        # would still look like a bundle with nothing to start.
        get_filename_component(folder "${file}" DIRECTORY)
        while(folder MATCHES "^[^/]+\\.app(/|$)")
            file(GLOB left LIST_DIRECTORIES true "${APP_DIR}/${folder}/*")
            if(left OR IS_SYMLINK "${APP_DIR}/${folder}")
                break()
            endif()
            file(REMOVE_RECURSE "${APP_DIR}/${folder}")
            get_filename_component(folder "${folder}" DIRECTORY)
        endwhile()
    endif()
endforeach()

foreach(file IN LISTS files)
    # Equal contents are left as they are, time stamps too, so nothing that
    # depends on them rebuilds.
    get_filename_component(folder "${APP_DIR}/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${PRODUCT_DIR}/${file}" "${APP_DIR}/${file}" ONLY_IF_DIFFERENT)
endforeach()
# Copied when the time stamp differs; the permissions are set either way, so
# a program made executable in the product becomes so here too.
foreach(file IN LISTS bundle_files)
    get_filename_component(folder "${APP_DIR}/${file}" DIRECTORY)
    file(COPY "${PRODUCT_DIR}/${file}" DESTINATION "${folder}")
endforeach()

foreach(file IN LISTS placeholder_files)
    get_filename_component(folder "${APP_DIR}/${file}" DIRECTORY)
    file(COPY "${PLACEHOLDER_DIR}/${file}" DESTINATION "${folder}")
endforeach()

list(APPEND files ${bundle_files} ${placeholder_files})
list(JOIN files "\n" content)
file(WRITE "${MANIFEST}.new" "${content}\n")
file(RENAME "${MANIFEST}.new" "${MANIFEST}")
