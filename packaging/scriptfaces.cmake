# suite_script_faces(<variable> <product folder>)
#
# The Debian 12 packages of a face for the script of each language file the
# product ships (ProductConfig.<lang>.xml), as package relations joined by
# ", ": the window draws every text of that file, and without a face for its
# script the text shows as boxes. Chosen when the package is made, from the
# product folder, so a product that ships no such file pulls in no such face.
# Latin, Greek and Cyrillic need nothing beyond the faces the window was
# measured in (Liberation Sans and DejaVu Sans), which the package always
# depends on. A language not listed here gets a warning: the maker names a
# face for it in package/identity.xml (<depends>).

# Each script: the languages written in it, and the face relation (the first
# alternative is what apt installs where none is present).
set(_suite_script_cjk_languages ja zh ko)
set(_suite_script_cjk_face "fonts-noto-cjk | fonts-droid-fallback")
set(_suite_script_arabic_languages ar fa ur ps sd ug ckb ks)
set(_suite_script_arabic_face "fonts-noto-core | fonts-hosny-amiri")
set(_suite_script_hebrew_languages he yi)
set(_suite_script_hebrew_face "fonts-noto-core | culmus")
set(_suite_script_thai_languages th)
set(_suite_script_thai_face "fonts-thai-tlwg | fonts-noto-core")
set(_suite_script_devanagari_languages hi mr ne sa kok mai)
set(_suite_script_devanagari_face "fonts-noto-core | fonts-deva")
set(_suite_script_bengali_languages bn as)
set(_suite_script_bengali_face "fonts-noto-core | fonts-beng")
set(_suite_script_tamil_languages ta)
set(_suite_script_tamil_face "fonts-noto-core | fonts-taml")
set(_suite_script_telugu_languages te)
set(_suite_script_telugu_face "fonts-noto-core | fonts-telu")
set(_suite_script_kannada_languages kn)
set(_suite_script_kannada_face "fonts-noto-core | fonts-knda")
set(_suite_script_malayalam_languages ml)
set(_suite_script_malayalam_face "fonts-noto-core | fonts-mlym")
set(_suite_script_gujarati_languages gu)
set(_suite_script_gujarati_face "fonts-noto-core | fonts-gujr")
set(_suite_script_gurmukhi_languages pa)
set(_suite_script_gurmukhi_face "fonts-noto-core | fonts-guru")
set(_suite_script_khmer_languages km)
set(_suite_script_khmer_face "fonts-noto-core | fonts-khmeros")
set(_suite_script_lao_languages lo)
set(_suite_script_lao_face "fonts-noto-core | fonts-lao")
set(_suite_script_myanmar_languages my)
set(_suite_script_myanmar_face "fonts-noto-core | fonts-sil-padauk")
set(_suite_script_ethiopic_languages am ti)
set(_suite_script_ethiopic_face "fonts-noto-core | fonts-sil-abyssinica")
set(_suite_scripts cjk arabic hebrew thai devanagari bengali tamil telugu kannada malayalam
    gujarati gurmukhi khmer lao myanmar ethiopic)
# Written in Latin, Greek, Cyrillic, Armenian or Georgian letters: the
# measured faces have them.
set(_suite_script_measured_languages
    af az be bg bs ca cs cy da de el en eo es et eu fi fil fo fr fy ga gd gl ha hr hu hy id ig
    is it ka kk ky la lb lt lv mg mi mk mn ms mt nb nl nn no oc pl pt rm ro ru rw sk sl so sq sr
    st sv sw tg tk tl tn tr tt uk uz vi wa xh yo zu)

function(suite_script_faces variable product_dir)
    set(faces "")
    file(GLOB language_files RELATIVE "${product_dir}" "${product_dir}/ProductConfig.*.xml")
    list(SORT language_files)
    foreach(language_file IN LISTS language_files)
        # "zh_CN", "sr@latin": the language is the part before them.
        if(NOT language_file MATCHES "^ProductConfig\\.([a-z][a-z][a-z]?)([_@][^.]*)?\\.xml$")
            continue() # no language: the menu entry warns about it
        endif()
        set(language ${CMAKE_MATCH_1})
        set(found FALSE)
        if(language IN_LIST _suite_script_measured_languages)
            set(found TRUE)
        endif()
        foreach(script IN LISTS _suite_scripts)
            if(language IN_LIST _suite_script_${script}_languages)
                set(found TRUE)
                string(FIND ", ${faces}," ", ${_suite_script_${script}_face}," at)
                if(at EQUAL -1)
                    if(faces STREQUAL "")
                        set(faces "${_suite_script_${script}_face}")
                    else()
                        string(APPEND faces ", ${_suite_script_${script}_face}")
                    endif()
                endif()
            endif()
        endforeach()
        if(NOT found)
            message(WARNING "${language_file}: no face is known here for the script of "
                            "'${language}'; if the faces the window was measured in do not "
                            "have its letters, name a Debian package of one in "
                            "package/identity.xml (<depends>)")
        endif()
    endforeach()
    set(${variable} "${faces}" PARENT_SCOPE)
endfunction()
