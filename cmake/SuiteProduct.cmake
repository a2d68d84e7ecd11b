# The product this build carries. A product maker names its folder on the
# configure command line (see tools/package) instead of editing the build; the
# folder's package/identity.xml names the package, command and id.
set(SUITE_PRODUCT_DIR ${PROJECT_SOURCE_DIR}/data CACHE PATH
    "Product folder: ProductConfig.xml, images/, package/copyright and package/identity.xml")
# What the product was named by before its folder named it: a value left in
# an older build's cache would only mislead.
foreach(retired NAME VERSION MAINTAINER VENDOR SUMMARY ID LICENSE)
    if(DEFINED CACHE{SUITE_PACKAGE_${retired}})
        message(WARNING "SUITE_PACKAGE_${retired} is no longer read: the product folder's "
                        "package/identity.xml names the package (see the guide)")
        unset(SUITE_PACKAGE_${retired} CACHE)
    endif()
endforeach()

if(NOT IS_DIRECTORY "${SUITE_PRODUCT_DIR}")
    message(FATAL_ERROR "SUITE_PRODUCT_DIR: ${SUITE_PRODUCT_DIR} is not a folder")
endif()
foreach(required ProductConfig.xml images/suite_icon.png package/copyright package/identity.xml)
    if(NOT EXISTS "${SUITE_PRODUCT_DIR}/${required}")
        message(FATAL_ERROR "The product folder ${SUITE_PRODUCT_DIR} has no ${required}")
    endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/SuiteXmlText.cmake)

# suite_read_product_setting(<variable> <name>): the text of a setting in the
# product's ProductConfig.xml, as the launcher reads it for a one-line value;
# empty when missing.
function(suite_read_product_setting variable name)
    suite_xml_element_text(value "${SUITE_PRODUCT_DIR}/ProductConfig.xml" ${name})
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# The product's names and words (SUITE_PACKAGE_NAME, SUITE_COMMAND,
# SUITE_PRODUCT_ID, ...); a change to the file configures again.
include(${CMAKE_CURRENT_LIST_DIR}/SuiteIdentity.cmake)
file(GLOB _suite_language_files "${SUITE_PRODUCT_DIR}/ProductConfig.*.xml")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${SUITE_IDENTITY_FILE}" "${SUITE_PRODUCT_DIR}/ProductConfig.xml" ${_suite_language_files})

# The sample's member applications that the build makes placeholder programs
# for (tools/member-placeholder): those the sample names and has no bundle of.
# No other product gets them. Both are built, whatever the product, here:
set(SUITE_PLACEHOLDER_BUNDLES_DIR ${PROJECT_BINARY_DIR}/member-placeholders)
set(SUITE_PLACEHOLDER_MEMBERS)
file(REAL_PATH "${SUITE_PRODUCT_DIR}" _suite_product_real)
file(REAL_PATH "${PROJECT_SOURCE_DIR}/data" _suite_sample_real)
if(_suite_product_real STREQUAL _suite_sample_real)
    suite_read_product_setting(_suite_dvd DVDName)
    suite_read_product_setting(_suite_video VideoName)
    foreach(member DiscForge ClipCraft)
        if((member STREQUAL _suite_dvd OR member STREQUAL _suite_video)
           AND NOT EXISTS "${SUITE_PRODUCT_DIR}/${member}.app")
            list(APPEND SUITE_PLACEHOLDER_MEMBERS ${member})
        endif()
    endforeach()
endif()
