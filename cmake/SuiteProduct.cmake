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
# What the product is named and says is read from the folder by
# suite-package-files on every build (packaging/), which stops the build at
# what the folder lacks or holds wrong, as the check says it first; no file of
# the product is read here, and configuring takes any folder.

# The sample's member applications that the build makes placeholder programs
# for (tools/member-placeholder): those it has no bundle of. No other product
# gets them. Both are built, whatever the product, here:
set(SUITE_PLACEHOLDER_BUNDLES_DIR ${PROJECT_BINARY_DIR}/member-placeholders)
set(SUITE_PLACEHOLDER_MEMBERS)
file(REAL_PATH "${SUITE_PRODUCT_DIR}" _suite_product_real)
file(REAL_PATH "${PROJECT_SOURCE_DIR}/data" _suite_sample_real)
if(_suite_product_real STREQUAL _suite_sample_real)
    foreach(member DiscForge ClipCraft)
        if(NOT EXISTS "${SUITE_PRODUCT_DIR}/${member}.app")
            list(APPEND SUITE_PLACEHOLDER_MEMBERS ${member})
        endif()
    endforeach()
endif()
