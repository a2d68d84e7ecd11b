# Warnings and Qt's stricter string and connect rules, for our own targets
# only; Qt's headers come in as system includes. Text from a char array must
# say its encoding (QStringLiteral, u""_qs, QLatin1String, fromUtf8), and a
# connect may not narrow an argument silently.
function(suite_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_ASCII
        QT_NO_CAST_TO_ASCII
        QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endfunction()
