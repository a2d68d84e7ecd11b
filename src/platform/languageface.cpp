#include "languageface.h"

#ifdef SUITE_HAVE_FONTCONFIG
#    include <fontconfig/fontconfig.h>

#    include <memory>

namespace {

struct PatternDeleter
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig's name of a language: "pt-br" for "pt_BR"; Chinese without a
// region is the simplified Chinese of the mainland.
QByteArray fontconfigLanguage(const QString &language)
{
    QString name = language.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    name = name.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);
    if (name == QLatin1String("zh"))
        name = QStringLiteral("zh-cn");
    return name.toLatin1();
}

} // namespace

QString languageFallbackFace(const QString &language)
{
    const QByteArray name = fontconfigLanguage(language);
    if (name.isEmpty() || !FcInit())
        return QString();
    const auto *lang = reinterpret_cast<const FcChar8 *>(name.constData());
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>("sans-serif"));
    FcLangSet *languages = FcLangSetCreate();
    FcLangSetAdd(languages, lang);
    FcPatternAddLangSet(pattern.get(), FC_LANG, languages);
    FcLangSetDestroy(languages);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match)
        return QString();
    // The best match need not cover the language at all: then there is
    // nothing better to offer than the toolkit's own fallback.
    FcLangSet *covered = nullptr;
    FcChar8 *family = nullptr;
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &covered) != FcResultMatch
        || FcLangSetHasLang(covered, lang) == FcLangDifferentLang
        || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(family));
}

#else

QString languageFallbackFace(const QString &)
{
    return QString();
}

#endif
