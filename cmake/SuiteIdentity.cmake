# include() with SUITE_PRODUCT_DIR set (also from scripts run with cmake -P).
#
# Reads the product's identity, package/identity.xml in its folder, and its
# ProductConfig.xml, and sets what the install and the Debian package are
# named and say:
#   SUITE_IDENTITY_FILE      the file read
#   SUITE_PRODUCT_TITLE      Title of ProductConfig.xml
#   SUITE_PRODUCT_ID         AppStream id, reverse domain name
#   SUITE_PACKAGE_NAME       Debian package name; also the program's folder in lib/
#   SUITE_COMMAND            the command in bin/ (default: the package name)
#   SUITE_PACKAGE_VERSION    the product's version
#   SUITE_PACKAGE_MAINTAINER "Name <address>"
#   SUITE_DEVELOPER          the maker, for software centres (default: the maintainer's name)
#   SUITE_LICENSE            SPDX expression (default: LicenseRef-proprietary)
#   SUITE_HOMEPAGE           (default: HomePage of ProductConfig.xml)
#   SUITE_SUMMARY            one line (default: names the product)
#   SUITE_DESCRIPTION_COUNT, SUITE_DESCRIPTION_<n>   its paragraphs, from 0
#   SUITE_EXTRA_DEPENDS      the maker's extra packages, ", " between them
#   SUITE_REPLACES           packages this one takes over from (a product's
#                            earlier package name), ", " between them
#   SUITE_RELEASE_COUNT, SUITE_RELEASE_<n>_VERSION, _DATE, _CHANGE_COUNT,
#   _CHANGE_<m>              the changelog, newest first; the first release is
#                            always the product's version
# The words a maker leaves out fall back to plain ones that name the product.
# A value that would make a broken package stops the configure; the check
# (suite-launcher-check) says where in the file.

include(${CMAKE_CURRENT_LIST_DIR}/SuiteXmlText.cmake)

set(SUITE_IDENTITY_FILE "${SUITE_PRODUCT_DIR}/package/identity.xml")

# Element text with the white space inside collapsed to single spaces.
function(_suite_identity_clean variable text)
    string(ASCII 26 semicolon)
    string(REPLACE "${semicolon}" ";" text "${text}")
    string(REPLACE "&lt;" "<" text "${text}")
    string(REPLACE "&gt;" ">" text "${text}")
    string(REPLACE "&quot;" "\"" text "${text}")
    string(REPLACE "&apos;" "'" text "${text}")
    string(REPLACE "&amp;" "&" text "${text}")
    string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
    string(STRIP "${text}" text)
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The text of the first <name> (with any attributes) in xml; attributes of it
# in <variable>_ATTRIBUTES.
function(_suite_identity_element variable xml name)
    set(value "")
    set(attributes "")
    if(xml MATCHES "<${name}([ \t\r\n][^>]*)?>([^<]*)</${name}>")
        set(attributes "${CMAKE_MATCH_1}")
        set(value "${CMAKE_MATCH_2}")
    endif()
    set(${variable} "${value}" PARENT_SCOPE)
    set(${variable}_ATTRIBUTES "${attributes}" PARENT_SCOPE)
endfunction()

function(_suite_identity_attribute variable attributes name)
    set(value "")
    if(attributes MATCHES "[ \t\r\n]${name}[ \t\r\n]*=[ \t\r\n]*\"([^\"]*)\"")
        set(value "${CMAKE_MATCH_1}")
    elseif(attributes MATCHES "[ \t\r\n]${name}[ \t\r\n]*=[ \t\r\n]*'([^']*)'")
        set(value "${CMAKE_MATCH_1}")
    endif()
    _suite_identity_clean(value "${value}")
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# suite_text_paragraphs(<prefix> <text>): the paragraphs of text (an empty
# line between two), each on one line, as <prefix>_COUNT and <prefix>_<n>.
# No lists: a paragraph may hold a semicolon.
function(suite_text_paragraphs prefix text)
    string(ASCII 30 separator)
    string(REGEX REPLACE "\r" "" text "${text}")
    string(REGEX REPLACE "\n[ \t]*\n[ \t\n]*" "${separator}" text "${text}")
    set(count 0)
    while(NOT text STREQUAL "")
        string(FIND "${text}" "${separator}" at)
        if(at EQUAL -1)
            set(paragraph "${text}")
            set(text "")
        else()
            string(SUBSTRING "${text}" 0 ${at} paragraph)
            math(EXPR after "${at} + 1")
            string(SUBSTRING "${text}" ${after} -1 text)
        endif()
        _suite_identity_clean(paragraph "${paragraph}")
        if(NOT paragraph STREQUAL "")
            set(${prefix}_${count} "${paragraph}" PARENT_SCOPE)
            math(EXPR count "${count} + 1")
        endif()
    endwhile()
    set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()

# suite_appstream_id_problem(<variable> <id>): why AppStream refuses id, or
# empty: three or more segments of ASCII letters, digits, '_' and '-', none
# empty, the domain (the first two) in lower case.
function(suite_appstream_id_problem variable id)
    set(problem "")
    if(NOT id MATCHES "^[A-Za-z0-9_.-]+$")
        set(problem "holds characters other than ASCII letters, digits, '.', '_' and '-'")
    elseif(NOT id MATCHES "^[^.]+\\.[^.]+\\.[^.]+")
        set(problem "is no reverse domain name of three or more parts (such as com.example.studio)")
    elseif(id MATCHES "(^|\\.)(\\.|$)")
        set(problem "has an empty part")
    elseif(NOT id MATCHES "^[a-z0-9_-]+\\.[a-z0-9_-]+\\.")
        set(problem "has upper-case letters in its domain")
    endif()
    set(${variable} "${problem}" PARENT_SCOPE)
endfunction()

# suite_changelog_date(<variable> <YYYY-MM-DD>): the date as a Debian
# changelog writes it, "Mon, 02 Mar 2026 00:00:00 +0000"; empty when it is no
# date.
function(suite_changelog_date variable date)
    set(${variable} "" PARENT_SCOPE)
    if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        return()
    endif()
    set(year_text "${CMAKE_MATCH_1}")
    set(month_text "${CMAKE_MATCH_2}")
    set(day_text "${CMAKE_MATCH_3}")
    # Leading zeros would read as octal.
    string(REGEX REPLACE "^0+([0-9])" "\\1" year "${year_text}")
    string(REGEX REPLACE "^0" "" month "${month_text}")
    string(REGEX REPLACE "^0" "" day "${day_text}")
    set(lengths 31 28 31 30 31 30 31 31 30 31 30 31)
    math(EXPR by4 "${year} % 4")
    math(EXPR by100 "${year} % 100")
    math(EXPR by400 "${year} % 400")
    if((by4 EQUAL 0 AND NOT by100 EQUAL 0) OR by400 EQUAL 0)
        list(TRANSFORM lengths REPLACE "^28$" "29" AT 1)
    endif()
    if(month LESS 1 OR month GREATER 12 OR day LESS 1)
        return()
    endif()
    math(EXPR month_index "${month} - 1")
    list(GET lengths ${month_index} length)
    if(day GREATER length)
        return()
    endif()
    # Days since 1970-01-01, a Thursday (H. Hinnant's days_from_civil).
    set(y ${year})
    if(month LESS_EQUAL 2)
        math(EXPR y "${year} - 1")
    endif()
    math(EXPR era "${y} / 400") # years after 1 AD only
    math(EXPR yoe "${y} - ${era} * 400")
    math(EXPR mp "(${month} + 9) % 12")
    math(EXPR doy "(153 * ${mp} + 2) / 5 + ${day} - 1")
    math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
    math(EXPR days "${era} * 146097 + ${doe} - 719468")
    math(EXPR weekday "((${days} % 7) + 7 + 4) % 7")
    set(names Sun Mon Tue Wed Thu Fri Sat)
    list(GET names ${weekday} weekday_name)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET months ${month_index} month_name)
    if(day LESS 10)
        set(day "0${day}")
    endif()
    set(${variable} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

function(_suite_identity_fail)
    string(JOIN "" text ${ARGN})
    message(FATAL_ERROR "${SUITE_IDENTITY_FILE}: ${text} "
                        "(suite-launcher-check on the product folder says where)")
endfunction()

if(NOT EXISTS "${SUITE_IDENTITY_FILE}")
    message(FATAL_ERROR "The product folder ${SUITE_PRODUCT_DIR} has no package/identity.xml: "
                        "it names the product's package, command and id (see the guide)")
endif()
file(READ "${SUITE_IDENTITY_FILE}" _suite_xml)
# Semicolons (in "&lt;" too) would split CMake's lists: held as another
# character until a value is cleaned.
string(ASCII 26 _suite_semicolon)
string(REPLACE ";" "${_suite_semicolon}" _suite_xml "${_suite_xml}")
# Comments are no part of any value.
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" _suite_xml "${_suite_xml}")
if(NOT _suite_xml MATCHES "<identity[ \t\r\n>]")
    _suite_identity_fail("its root element is not <identity>")
endif()

suite_xml_element_text(SUITE_PRODUCT_TITLE "${SUITE_PRODUCT_DIR}/ProductConfig.xml" Title)
if(SUITE_PRODUCT_TITLE STREQUAL "")
    message(FATAL_ERROR "${SUITE_PRODUCT_DIR}/ProductConfig.xml has no Title: "
                        "the menu entry and the package need one")
endif()

foreach(_suite_field id package command version license homepage summary developer maintainer
        description)
    # Text alone: an element with markup inside would read as left out.
    if(_suite_xml MATCHES "<${_suite_field}[ \t\r\n>]"
       AND NOT _suite_xml MATCHES "<${_suite_field}([ \t\r\n][^>]*)?>([^<]*)</${_suite_field}>")
        _suite_identity_fail("<${_suite_field}> holds more than text")
    endif()
endforeach()
foreach(_suite_field id package command version license homepage summary developer)
    _suite_identity_element(_suite_value "${_suite_xml}" ${_suite_field})
    _suite_identity_clean(_suite_identity_${_suite_field} "${_suite_value}")
endforeach()
_suite_identity_element(_suite_value "${_suite_xml}" maintainer)
_suite_identity_clean(_suite_maintainer_name "${_suite_value}")
_suite_identity_attribute(_suite_maintainer_email "${_suite_value_ATTRIBUTES}" email)

foreach(_suite_field id package version maintainer)
    set(_suite_value "${_suite_identity_${_suite_field}}")
    if(_suite_field STREQUAL "maintainer")
        set(_suite_value "${_suite_maintainer_name}")
    endif()
    if(_suite_value STREQUAL "")
        _suite_identity_fail("<${_suite_field}> is missing or empty")
    endif()
endforeach()

set(SUITE_PRODUCT_ID "${_suite_identity_id}")
suite_appstream_id_problem(_suite_problem "${SUITE_PRODUCT_ID}")
if(_suite_problem)
    _suite_identity_fail("the id '${SUITE_PRODUCT_ID}' ${_suite_problem}: AppStream refuses it")
endif()
set(SUITE_PACKAGE_NAME "${_suite_identity_package}")
if(NOT SUITE_PACKAGE_NAME MATCHES "^[a-z0-9][a-z0-9.+-]+$")
    _suite_identity_fail("'${SUITE_PACKAGE_NAME}' is no Debian package name "
                         "(lower-case letters, digits, '.', '+' and '-')")
endif()
set(SUITE_COMMAND "${_suite_identity_command}")
if(SUITE_COMMAND STREQUAL "")
    set(SUITE_COMMAND "${SUITE_PACKAGE_NAME}")
elseif(NOT SUITE_COMMAND MATCHES "^[a-z0-9][a-z0-9._+-]*$")
    _suite_identity_fail("'${SUITE_COMMAND}' is no command name "
                         "(lower-case letters, digits, '.', '_', '+' and '-')")
endif()
set(SUITE_PACKAGE_VERSION "${_suite_identity_version}")
if(NOT SUITE_PACKAGE_VERSION MATCHES "^[0-9][A-Za-z0-9.+~]*$")
    _suite_identity_fail("'${SUITE_PACKAGE_VERSION}' is no version of a native Debian "
                         "package (a digit first; letters, digits, '.', '+', '~')")
endif()
if(NOT _suite_maintainer_email MATCHES "^[^ <>@]+@[^ <>@]+$")
    _suite_identity_fail("<maintainer> needs an email=\"…\" address")
endif()
set(SUITE_PACKAGE_MAINTAINER "${_suite_maintainer_name} <${_suite_maintainer_email}>")
set(SUITE_DEVELOPER "${_suite_identity_developer}")
if(SUITE_DEVELOPER STREQUAL "")
    set(SUITE_DEVELOPER "${_suite_maintainer_name}")
endif()
set(SUITE_LICENSE "${_suite_identity_license}")
if(SUITE_LICENSE STREQUAL "")
    set(SUITE_LICENSE LicenseRef-proprietary)
endif()
set(SUITE_HOMEPAGE "${_suite_identity_homepage}")
if(SUITE_HOMEPAGE STREQUAL "")
    suite_xml_element_text(SUITE_HOMEPAGE "${SUITE_PRODUCT_DIR}/ProductConfig.xml" HomePage)
endif()

# The maker's words, or plain ones that name the product.
set(SUITE_SUMMARY "${_suite_identity_summary}")
if(SUITE_SUMMARY STREQUAL "")
    set(SUITE_SUMMARY "Start window of ${SUITE_PRODUCT_TITLE}")
endif()
_suite_identity_element(_suite_value "${_suite_xml}" description)
suite_text_paragraphs(SUITE_DESCRIPTION "${_suite_value}")
if(SUITE_DESCRIPTION_COUNT EQUAL 0)
    suite_xml_element_text(_suite_dvd "${SUITE_PRODUCT_DIR}/ProductConfig.xml" DVDName)
    suite_xml_element_text(_suite_video "${SUITE_PRODUCT_DIR}/ProductConfig.xml" VideoName)
    if(NOT _suite_dvd STREQUAL "" AND NOT _suite_video STREQUAL "")
        set(SUITE_DESCRIPTION_0 "${SUITE_PRODUCT_TITLE} brings its applications, ${_suite_dvd} "
            "and ${_suite_video}, together in one window that describes each of them, starts "
            "it with one click and opens the product's home page.")
    else()
        set(SUITE_DESCRIPTION_0 "${SUITE_PRODUCT_TITLE} brings its applications together in "
            "one window that describes each of them, starts it with one click and opens the "
            "product's home page.")
    endif()
    string(REPLACE ";" "" SUITE_DESCRIPTION_0 "${SUITE_DESCRIPTION_0}")
    set(SUITE_DESCRIPTION_COUNT 1)
endif()

# Extra packages, one relation per <depends>; earlier names of this
# product's package, one per <replaces>.
set(_suite_relation_form
    "[a-z0-9][a-z0-9.+-]+( ?\\([<>=]+ ?[A-Za-z0-9.+~:-]+\\))?")
foreach(_suite_kind depends replaces)
    set(_suite_list "")
    string(REGEX MATCHALL "<${_suite_kind}>[^<]*</${_suite_kind}>" _suite_found "${_suite_xml}")
    foreach(_suite_relation IN LISTS _suite_found)
        string(REGEX REPLACE "^<${_suite_kind}>(.*)</${_suite_kind}>$" "\\1" _suite_relation
            "${_suite_relation}")
        _suite_identity_clean(_suite_relation "${_suite_relation}")
        if(_suite_kind STREQUAL "depends")
            set(_suite_form "^${_suite_relation_form}( ?\\| ?${_suite_relation_form})*$")
        else()
            set(_suite_form "^${_suite_relation_form}$")
        endif()
        if(NOT _suite_relation MATCHES "${_suite_form}")
            _suite_identity_fail("<${_suite_kind}>${_suite_relation}</${_suite_kind}> is no Debian "
                                 "package relation")
        endif()
        if(_suite_list STREQUAL "")
            set(_suite_list "${_suite_relation}")
        else()
            string(APPEND _suite_list ", ${_suite_relation}")
        endif()
    endforeach()
    set(_suite_${_suite_kind} "${_suite_list}")
endforeach()
set(SUITE_EXTRA_DEPENDS "${_suite_depends}")
set(SUITE_REPLACES "${_suite_replaces}")

# The changelog, newest first, as the file gives it.
set(SUITE_RELEASE_COUNT 0)
set(_suite_rest "${_suite_xml}")
string(FIND "${_suite_rest}" "<release" _suite_start)
while(NOT _suite_start EQUAL -1)
    string(SUBSTRING "${_suite_rest}" ${_suite_start} -1 _suite_rest)
    string(FIND "${_suite_rest}" "</release>" _suite_end)
    if(_suite_end EQUAL -1)
        _suite_identity_fail("a <release> is not closed")
    endif()
    string(SUBSTRING "${_suite_rest}" 0 ${_suite_end} _suite_release)
    math(EXPR _suite_end "${_suite_end} + 10")
    string(SUBSTRING "${_suite_rest}" ${_suite_end} -1 _suite_rest)
    if(NOT _suite_release MATCHES "^<release([^>]*)>")
        _suite_identity_fail("a <release> is broken")
    endif()
    set(_suite_attributes "${CMAKE_MATCH_1}")
    _suite_identity_attribute(_suite_version "${_suite_attributes}" version)
    _suite_identity_attribute(_suite_date "${_suite_attributes}" date)
    if(NOT _suite_version MATCHES "^[0-9][A-Za-z0-9.+~]*$")
        _suite_identity_fail("<release version=\"${_suite_version}\"> is no package version")
    endif()
    suite_changelog_date(_suite_changelog_date "${_suite_date}")
    if(_suite_changelog_date STREQUAL "")
        _suite_identity_fail("<release date=\"${_suite_date}\"> is no date (YYYY-MM-DD)")
    endif()
    set(_suite_n ${SUITE_RELEASE_COUNT})
    set(SUITE_RELEASE_${_suite_n}_VERSION "${_suite_version}")
    set(SUITE_RELEASE_${_suite_n}_DATE "${_suite_date}")
    string(REGEX MATCHALL "<change>[^<]*</change>" _suite_changes "${_suite_release}")
    set(_suite_m 0)
    foreach(_suite_change IN LISTS _suite_changes)
        string(REGEX REPLACE "^<change>(.*)</change>$" "\\1" _suite_change "${_suite_change}")
        _suite_identity_clean(_suite_change "${_suite_change}")
        if(NOT _suite_change STREQUAL "")
            set(SUITE_RELEASE_${_suite_n}_CHANGE_${_suite_m} "${_suite_change}")
            math(EXPR _suite_m "${_suite_m} + 1")
        endif()
    endforeach()
    if(_suite_m EQUAL 0)
        set(SUITE_RELEASE_${_suite_n}_CHANGE_0 "${SUITE_PRODUCT_TITLE} ${_suite_version}.")
        set(_suite_m 1)
    endif()
    set(SUITE_RELEASE_${_suite_n}_CHANGE_COUNT ${_suite_m})
    math(EXPR SUITE_RELEASE_COUNT "${SUITE_RELEASE_COUNT} + 1")
    string(FIND "${_suite_rest}" "<release" _suite_start)
endwhile()
# A version without an entry of its own gets a plain one on top, dated
# today (SOURCE_DATE_EPOCH, when set).
if(SUITE_RELEASE_COUNT EQUAL 0 OR NOT SUITE_RELEASE_0_VERSION STREQUAL SUITE_PACKAGE_VERSION)
    set(_suite_i ${SUITE_RELEASE_COUNT})
    while(_suite_i GREATER 0)
        math(EXPR _suite_i "${_suite_i} - 1")
        math(EXPR _suite_j "${_suite_i} + 1")
        foreach(_suite_key VERSION DATE CHANGE_COUNT)
            set(SUITE_RELEASE_${_suite_j}_${_suite_key} "${SUITE_RELEASE_${_suite_i}_${_suite_key}}")
        endforeach()
        math(EXPR _suite_last "${SUITE_RELEASE_${_suite_i}_CHANGE_COUNT} - 1")
        foreach(_suite_m RANGE 0 ${_suite_last})
            set(SUITE_RELEASE_${_suite_j}_CHANGE_${_suite_m}
                "${SUITE_RELEASE_${_suite_i}_CHANGE_${_suite_m}}")
        endforeach()
    endwhile()
    set(SUITE_RELEASE_0_VERSION "${SUITE_PACKAGE_VERSION}")
    string(TIMESTAMP SUITE_RELEASE_0_DATE "%Y-%m-%d" UTC)
    set(SUITE_RELEASE_0_CHANGE_COUNT 1)
    set(SUITE_RELEASE_0_CHANGE_0 "${SUITE_PRODUCT_TITLE} ${SUITE_PACKAGE_VERSION}.")
    math(EXPR SUITE_RELEASE_COUNT "${SUITE_RELEASE_COUNT} + 1")
endif()
