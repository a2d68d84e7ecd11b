/*
 * Sorts the product's languages into those the measured faces cover, those that need a further
 * font package, and those nothing is known about. The constructor does all the work by looking
 * each language up in the tables below; afterwards the object only hands out its two lists.
 */
#include "scriptfaces.h"

#include <QRegularExpression>

namespace {

struct Script
{
    const char *languages; // separated by spaces
    const char *face;
};

const Script scripts[] = {
    { "ja zh ko", "fonts-noto-cjk | fonts-droid-fallback" },
    { "ar fa ur ps sd ug ckb ks", "fonts-noto-core | fonts-hosny-amiri" },
    { "he yi", "fonts-noto-core | culmus" },
    { "th", "fonts-thai-tlwg | fonts-noto-core" },
    { "hi mr ne sa kok mai", "fonts-noto-core | fonts-deva" },
    { "bn as", "fonts-noto-core | fonts-beng" },
    { "ta", "fonts-noto-core | fonts-taml" },
    { "te", "fonts-noto-core | fonts-telu" },
    { "kn", "fonts-noto-core | fonts-knda" },
    { "ml", "fonts-noto-core | fonts-mlym" },
    { "gu", "fonts-noto-core | fonts-gujr" },
    { "pa", "fonts-noto-core | fonts-guru" },
    { "km", "fonts-noto-core | fonts-khmeros" },
    { "lo", "fonts-noto-core | fonts-lao" },
    { "my", "fonts-noto-core | fonts-sil-padauk" },
    { "am ti", "fonts-noto-core | fonts-sil-abyssinica" },
};

// Written in Latin, Greek, Cyrillic, Armenian or Georgian letters: the
// measured faces have them.
const char measuredLanguages[] =
        "af az be bg bs ca cs cy da de el en eo es et eu fi fil fo fr fy ga gd gl ha hr hu hy "
        "id ig is it ka kk ky la lb lt lv mg mi mk mn ms mt nb nl nn no oc pl pt rm ro ru rw sk "
        "sl so sq sr st sv sw tg tk tl tn tr tt uk uz vi wa xh yo zu";

// Compares whole words, so "ko" is not found inside "kok" as a plain text search would do.
bool listed(const char *list, const QString &language)
{
    return QString::fromLatin1(list).split(QLatin1Char(' ')).contains(language);
}

} // namespace

// The region or variant plays no part in the lookup: "zh_CN" is looked up as "zh". A name such as
// "german" does not match the pattern and is skipped.
ScriptFaces::ScriptFaces(const QStringList &languages)
{
    // "zh_CN", "sr@latin": the language is the part before them.
    static const QRegularExpression name(
            QRegularExpression::anchoredPattern(QStringLiteral("([a-z]{2,3})([_@].*)?")));
    for (const QString &fileLanguage : languages) {
        const QRegularExpressionMatch match = name.match(fileLanguage);
        if (!match.hasMatch())
            continue; // no language: the menu entry leaves the file out
        const QString language = match.captured(1);
        bool known = listed(measuredLanguages, language);
        for (const Script &script : scripts) {
            if (!listed(script.languages, language))
                continue;
            known = true;
            // Languages can share a face: "ja" and "zh_CN" both lead to the first row, whose
            // relation is added once.
            if (!faces.contains(QLatin1String(script.face)))
                faces.append(QLatin1String(script.face));
        }
        // Keeps the full name, not just the language part, because the caller builds the file name
        // in its warning from it.
        if (!known && !unknown.contains(fileLanguage))
            unknown.append(fileLanguage);
    }
}
