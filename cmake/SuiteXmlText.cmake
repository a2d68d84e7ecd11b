# Text in and out of the product's XML files, for the build's scripts (also
# those run with cmake -P).

# suite_xml_element_text(<variable> <file> <name>): the text of the first
# <name> element of file, without the white space around it and with the
# five named entities resolved; empty when missing.
function(suite_xml_element_text variable file name)
    file(READ "${file}" xml)
    set(value "")
    if(xml MATCHES "<${name}>([^<]*)</${name}>")
        set(value "${CMAKE_MATCH_1}")
        string(STRIP "${value}" value)
        string(REPLACE "&lt;" "<" value "${value}")
        string(REPLACE "&gt;" ">" value "${value}")
        string(REPLACE "&quot;" "\"" value "${value}")
        string(REPLACE "&apos;" "'" value "${value}")
        string(REPLACE "&amp;" "&" value "${value}")
    endif()
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# suite_xml_escape(<variable> <text>): text for an XML element's content.
function(suite_xml_escape variable text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()
