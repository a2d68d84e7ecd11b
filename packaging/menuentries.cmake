# The desktop menu entry <id>.desktop and the AppStream metainfo
# <id>.metainfo.xml of the product, in the words of its package/identity.xml
# and in every language it has a ProductConfig.<lang>.xml for: Name[lang]
# from that file's Title and, where the file has them, Comment[lang] from its
# Summary and the metainfo's description in that language from its
# Description. Included by this folder's CMakeLists.txt, and run on its own by
# the package tests:
#   cmake -DSUITE_PRODUCT_DIR=… -DSUITE_MENU_ENTRY_DIR=… -P menuentries.cmake
# writes both files into SUITE_MENU_ENTRY_DIR.

foreach(required SUITE_PRODUCT_DIR SUITE_MENU_ENTRY_DIR)
    if("${${required}}" STREQUAL "")
        message(FATAL_ERROR "menuentries.cmake needs ${required}")
    endif()
endforeach()
if(NOT DEFINED SUITE_PRODUCT_ID)
    include(${CMAKE_CURRENT_LIST_DIR}/../cmake/SuiteIdentity.cmake)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/SuiteXmlText.cmake)

# The text of one element of a settings file, entities resolved, on one line.
function(suite_menu_entry_setting variable file name)
    suite_xml_element_text(value "${file}" ${name})
    string(REGEX REPLACE "[\r\n\t ]+" " " value "${value}")
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# <p> elements for the paragraphs <prefix>_0… in language (none for the
# product's own), appended to SUITE_METAINFO_DESCRIPTION.
function(suite_metainfo_paragraphs prefix language)
    set(text "${SUITE_METAINFO_DESCRIPTION}")
    set(lang "")
    if(NOT language STREQUAL "")
        set(lang " xml:lang=\"${language}\"")
    endif()
    math(EXPR last "${${prefix}_COUNT} - 1")
    foreach(n RANGE 0 ${last})
        suite_xml_escape(paragraph "${${prefix}_${n}}")
        string(APPEND text "\n    <p${lang}>${paragraph}</p>")
    endforeach()
    set(SUITE_METAINFO_DESCRIPTION "${text}" PARENT_SCOPE)
endfunction()

set(SUITE_DESKTOP_TRANSLATIONS "")
set(SUITE_METAINFO_NAMES "")
set(SUITE_METAINFO_SUMMARIES "")
set(SUITE_METAINFO_DESCRIPTION "")
suite_metainfo_paragraphs(SUITE_DESCRIPTION "")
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
    set(file "${SUITE_PRODUCT_DIR}/${language_file}")
    suite_menu_entry_setting(title "${file}" Title)
    suite_menu_entry_setting(summary "${file}" Summary)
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
    suite_xml_element_text(description "${file}" Description)
    suite_text_paragraphs(translated "${description}")
    if(translated_COUNT GREATER 0)
        suite_metainfo_paragraphs(translated "${language}")
    endif()
endforeach()

# Each release with its changes, newest first.
set(SUITE_METAINFO_RELEASES "")
math(EXPR last "${SUITE_RELEASE_COUNT} - 1")
foreach(n RANGE 0 ${last})
    string(APPEND SUITE_METAINFO_RELEASES
        "\n    <release version=\"${SUITE_RELEASE_${n}_VERSION}\" date=\"${SUITE_RELEASE_${n}_DATE}\">"
        "\n      <description>\n        <ul>")
    math(EXPR last_change "${SUITE_RELEASE_${n}_CHANGE_COUNT} - 1")
    foreach(m RANGE 0 ${last_change})
        suite_xml_escape(change "${SUITE_RELEASE_${n}_CHANGE_${m}}")
        string(APPEND SUITE_METAINFO_RELEASES "\n          <li>${change}</li>")
    endforeach()
    string(APPEND SUITE_METAINFO_RELEASES "\n        </ul>\n      </description>\n    </release>")
endforeach()

set(SUITE_METAINFO_URL "")
if(NOT SUITE_HOMEPAGE STREQUAL "")
    suite_xml_escape(homepage "${SUITE_HOMEPAGE}")
    set(SUITE_METAINFO_URL "\n  <url type=\"homepage\">${homepage}</url>")
endif()
suite_xml_escape(SUITE_PRODUCT_TITLE_XML "${SUITE_PRODUCT_TITLE}")
suite_xml_escape(SUITE_SUMMARY_XML "${SUITE_SUMMARY}")
suite_xml_escape(SUITE_DEVELOPER_XML "${SUITE_DEVELOPER}")
suite_xml_escape(SUITE_LICENSE_XML "${SUITE_LICENSE}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/menuentry.desktop.in
    ${SUITE_MENU_ENTRY_DIR}/${SUITE_PRODUCT_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/metainfo.xml.in
    ${SUITE_MENU_ENTRY_DIR}/${SUITE_PRODUCT_ID}.metainfo.xml @ONLY)
