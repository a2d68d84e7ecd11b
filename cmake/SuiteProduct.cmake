# The product this build carries, and how its Debian package is named. A
# product maker sets these on the configure command line (see tools/package)
# instead of editing the build.
set(SUITE_PRODUCT_DIR ${PROJECT_SOURCE_DIR}/data CACHE PATH
    "Product folder: ProductConfig.xml, images/ and package/copyright")
set(SUITE_PACKAGE_NAME suite-launcher CACHE STRING "Debian package name")
set(SUITE_PACKAGE_VERSION ${PROJECT_VERSION} CACHE STRING "Debian package version")
set(SUITE_PACKAGE_MAINTAINER "Kestrel Lane Software <packages@example.com>" CACHE STRING
    "Package maintainer: name <address>")
set(SUITE_PACKAGE_VENDOR "Kestrel Lane Software" CACHE STRING "The product's maker")
set(SUITE_PACKAGE_SUMMARY "Start window of the media suite" CACHE STRING
    "One line on the product, for the package, menu entry and software centre")
set(SUITE_PACKAGE_ID com.example.brightwater CACHE STRING
    "AppStream component id, reverse domain name")
set(SUITE_PACKAGE_LICENSE LicenseRef-proprietary CACHE STRING
    "The product's license as an SPDX expression, for the software centre")

if(NOT IS_DIRECTORY "${SUITE_PRODUCT_DIR}")
    message(FATAL_ERROR "SUITE_PRODUCT_DIR: ${SUITE_PRODUCT_DIR} is not a folder")
endif()
foreach(required ProductConfig.xml images/suite_icon.png package/copyright)
    if(NOT EXISTS "${SUITE_PRODUCT_DIR}/${required}")
        message(FATAL_ERROR "The product folder ${SUITE_PRODUCT_DIR} has no ${required}")
    endif()
endforeach()
if(NOT SUITE_PACKAGE_NAME MATCHES "^[a-z0-9][a-z0-9.+-]+$")
    message(FATAL_ERROR "SUITE_PACKAGE_NAME: '${SUITE_PACKAGE_NAME}' is no Debian package name "
                        "(lower-case letters, digits, '.', '+' and '-')")
endif()
if(NOT SUITE_PACKAGE_VERSION MATCHES "^[0-9][A-Za-z0-9.+~]*$")
    message(FATAL_ERROR "SUITE_PACKAGE_VERSION: '${SUITE_PACKAGE_VERSION}' is no version of a "
                        "native Debian package (a digit first; letters, digits, '.', '+', '~')")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/SuiteXmlText.cmake)

# suite_read_product_setting(<variable> <name>): the text of a setting in the
# product's ProductConfig.xml, as the launcher reads it for a one-line value;
# empty when missing.
function(suite_read_product_setting variable name)
    suite_xml_element_text(value "${SUITE_PRODUCT_DIR}/ProductConfig.xml" ${name})
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()
