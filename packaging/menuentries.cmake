# The desktop menu entry and the AppStream metainfo of the product, in every
# language it has a ProductConfig.<lang>.xml for: Name[lang] from that file's
# Title and, where the file has one, Comment[lang] from its Summary.
# Included by this folder's CMakeLists.txt, and run on its own by the
# package tests:
#   cmake -DSUITE_PRODUCT_DIR=… -DSUITE_MENU_ENTRY_DIR=… -DSUITE_PRODUCT_TITLE=…
#         -DSUITE_PACKAGE_ID=… [more SUITE_ variables] -P menuentries.cmake
# writes suite-launcher.desktop and <id>.metainfo.xml into SUITE_MENU_ENTRY_DIR.

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/SuiteXmlText.cmake)

# The text of one element of a settings file, entities resolved, on one line.
function(suite_menu_entry_setting variable file name)
    suite_xml_element_text(value "${file}" ${name})
    string(REGEX REPLACE "[\r\n\t ]+" " " value "${value}")
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

foreach(required SUITE_PRODUCT_DIR SUITE_MENU_ENTRY_DIR SUITE_PRODUCT_TITLE SUITE_PACKAGE_ID)
    if("${${required}}" STREQUAL "")
        message(FATAL_ERROR "menuentries.cmake needs ${required}")
    endif()
endforeach()

set(SUITE_DESKTOP_TRANSLATIONS "")
set(SUITE_METAINFO_NAMES "")
set(SUITE_METAINFO_SUMMARIES "")
file(GLOB language_files RELATIVE "${SUITE_PRODUCT_DIR}" "${SUITE_PRODUCT_DIR}/ProductConfig.*.xml")
list(SORT language_files)
foreach(language_file IN LISTS language_files)
    string(REGEX REPLACE "^ProductConfig\\.(.*)\\.xml$" "\\1" language "${language_file}")
    # The locale names a desktop entry and AppStream both understand:
    # "de", "pt_BR", "sr@latin".
    if(NOT language MATCHES "^[a-z][a-z][a-z]?(_[A-Z][A-Z])?(@[a-z]+)?$")
        message(WARNING "${language_file}: '${language}' is no language name the menu knows "
                        "(such as de or pt_BR); the menu entry stays without it")
        continue()
    endif()
    suite_menu_entry_setting(title "${SUITE_PRODUCT_DIR}/${language_file}" Title)
    suite_menu_entry_setting(summary "${SUITE_PRODUCT_DIR}/${language_file}" Summary)
    if(NOT title STREQUAL "")
        string(APPEND SUITE_DESKTOP_TRANSLATIONS "Name[${language}]=${title}\n")
        suite_xml_escape(title_xml "${title}")
        string(APPEND SUITE_METAINFO_NAMES "\n  <name xml:lang=\"${language}\">${title_xml}</name>")
    endif()
    if(NOT summary STREQUAL "")
        string(APPEND SUITE_DESKTOP_TRANSLATIONS "Comment[${language}]=${summary}\n")
        suite_xml_escape(summary_xml "${summary}")
        string(APPEND SUITE_METAINFO_SUMMARIES
               "\n  <summary xml:lang=\"${language}\">${summary_xml}</summary>")
    endif()
endforeach()

suite_xml_escape(SUITE_PRODUCT_TITLE_XML "${SUITE_PRODUCT_TITLE}")
suite_xml_escape(SUITE_PRODUCT_HOMEPAGE_XML "${SUITE_PRODUCT_HOMEPAGE}")
suite_xml_escape(SUITE_PACKAGE_SUMMARY_XML "${SUITE_PACKAGE_SUMMARY}")
suite_xml_escape(SUITE_PACKAGE_VENDOR_XML "${SUITE_PACKAGE_VENDOR}")
suite_xml_escape(SUITE_PACKAGE_DESCRIPTION_XML "${SUITE_PACKAGE_DESCRIPTION}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/suite-launcher.desktop.in
    ${SUITE_MENU_ENTRY_DIR}/suite-launcher.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/metainfo.xml.in
    ${SUITE_MENU_ENTRY_DIR}/${SUITE_PACKAGE_ID}.metainfo.xml @ONLY)
