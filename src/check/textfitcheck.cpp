/*
 * Turns measurements of the window's texts into report lines. run() takes the measurements from
 * WindowTextMeasure, first for the product's settings and then for the two link words, and hands
 * each to report(), which picks the verdict from the text's direction, its start, its width and
 * its missing characters. Nothing is kept between calls; the results go only into the CheckReport
 * passed along, in the order of measuring.
 */
#include "textfitcheck.h"

#include "checkreport.h"
#include "missingglyphs.h"
#include "product.h"
#include "productlayout.h"
#include "windowtextmeasure.h"

namespace {

// Line breaks become spaces so that the quoted text stays on one line of the report. The
// replacement works on a copy, as replace() changes the string it is called on.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))
            + QLatin1Char('"');
}

// A translation's one word, in the direction of its own letters.
Qt::LayoutDirection ownDirection(const QString &word)
{
    // The link words belong to the launcher's languages, not to the product, so run() uses this
    // instead of the product's text direction for them.
    return word.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace

QString TextFitCheck::placeName(const QString &objectName)
{
    static const struct
    {
        const char *objectName;
        const char *words;
    } places[] = {
        { ProductLayout::Place::productName, "the product name label" },
        { ProductLayout::Place::featureName, "the feature name label" },
        { ProductLayout::Place::description, "the description label" },
        { ProductLayout::Place::copyright, "the copyright label" },
        { ProductLayout::Place::dvdButton, "the DVD button" },
        { ProductLayout::Place::videoButton, "the Video button" },
        { ProductLayout::Place::purchaseButton, "the Purchase button" },
        { ProductLayout::Place::homepageButton, "the Homepage button" },
    };
    // Names are compared exactly, and one that is not in the table comes back unchanged, so a
    // report line still names its place.
    for (const auto &place : places) {
        if (objectName == QLatin1String(place.objectName))
            return QLatin1String(place.words);
    }
    return objectName;
}

void TextFitCheck::report(const MeasuredText &measured, const CheckReport::Place &where,
                          CheckReport &report)
{
    const QString place = placeName(measured.place);
    // A vertical measurement judges the height of a whole block of lines. It ends in a single line
    // of the report and returns early, so the checks of width, start and missing characters below
    // apply only to the other measurements.
    if (measured.direction == Qt::Vertical) {
        // Breaks separate lines, so there is one line more than there are breaks: "a\nb" has one
        // break and counts as 2 lines.
        const int lines = int(measured.text.count(QLatin1Char('\n'))) + 1;
        if (measured.fits())
            report.ok(CheckCode::TextFits,
                      QStringLiteral("%1: %2 lines, %3 of %4 pixels high in %5")
                              .arg(measured.source)
                              .arg(lines)
                              .arg(measured.needed)
                              .arg(measured.available)
                              .arg(place),
                      where);
        else
            report.problem(CheckCode::TextLinesCutOff,
                           QStringLiteral("%1: %2 lines need %3 pixels, %4 shows %5: the "
                                          "lines at its top and bottom are cut off")
                                   .arg(measured.source)
                                   .arg(lines)
                                   .arg(measured.needed)
                                   .arg(place)
                                   .arg(measured.available),
                           where);
        return;
    }

    // Independent of the verdict on the width below: a text with missing characters that is also
    // too wide gets two problems, and one that fits still gets its ok line after this problem.
    reportMissingCharacters(measured.source, measured.missingCharacters, measured.place, where,
                            report);
    // A text set at the left edge starts there, one set at the right edge
    // (a right-to-left paragraph) starts at the right: ink beyond that edge
    // is its start cut off, beyond the other edge the rest.
    const int beyondStart =
            measured.alignedRight ? measured.needed - measured.available : -measured.start;
    // At the right edge, a text that needs 130 pixels of 120 starts 10 pixels outside. At the left
    // edge, a start of -2 means 2 pixels outside, while a start of 0 or more loses nothing. This
    // case is tested before the width, so a text whose start is cut off gets this problem and not
    // the one about its rest.
    if (beyondStart > 0) {
        report.problem(CheckCode::TextStartCutOff,
                       QStringLiteral("%1 %2 starts %3 pixels %4 of %5: its start is cut off")
                               .arg(measured.source, quoted(measured.text))
                               .arg(beyondStart)
                               .arg(measured.alignedRight ? QStringLiteral("right")
                                                          : QStringLiteral("left"),
                                    place),
                       where);
    } else if (measured.fits()) {
        report.ok(CheckCode::TextFits,
                  QStringLiteral("%1 %2: %3 of %4 pixels wide in %5")
                          .arg(measured.source, quoted(measured.text))
                          .arg(measured.width())
                          .arg(measured.available)
                          .arg(place),
                  where);
        // A face of slightly other metrics, or the pressed button's text one
        // pixel further right, and the last letter touches the edge.
        const int spare = measured.available - measured.width();
        // The note comes in addition to the ok line, not instead of it. With a minimum of 3, a
        // text of 118 pixels in 120 has 2 to spare and gets the note; one of 117 has 3 and does
        // not.
        if (spare < minimumSpare)
            report.note(CheckCode::TextTight,
                        QStringLiteral("%1 %2 has %3 of %4 pixels to spare in %5: its last letter "
                                       "touches the edge")
                                .arg(measured.source, quoted(measured.text))
                                .arg(spare)
                                .arg(minimumSpare)
                                .arg(place),
                        where);
    } else
        report.problem(CheckCode::TextDoesNotFit,
                       QStringLiteral("%1 %2 needs %3 pixels, %4 has %5: the rest is cut off")
                               .arg(measured.source, quoted(measured.text))
                               .arg(measured.width())
                               .arg(place)
                               .arg(measured.available),
                       where);
}

void TextFitCheck::reportMissingCharacters(const QString &source, const QString &missing,
                                           const QString &place, const CheckReport::Place &where,
                                           CheckReport &report)
{
    // Lets callers pass on the measured characters without testing them first.
    if (missing.isEmpty())
        return;
    // The count is taken in UTF-32, so a character outside the Basic Multilingual Plane, which
    // takes two QChars in a QString, counts as one.
    report.problem(CheckCode::TextMissingGlyphs,
                   QStringLiteral("%1: no face on this machine draws %2 of its characters, \"%3\": "
                                  "%4 shows boxes for them")
                           .arg(source)
                           .arg(qsizetype(missing.toStdU32String().size()))
                           .arg(firstCharacters(missing), placeName(place)),
                   where);
}

void TextFitCheck::run(const WindowTextMeasure &measure, const Product &product,
                       const QList<LinkWords> &languages, CheckReport &report)
{
    report.beginSection(QStringLiteral("Texts in their places"));

    // Hands the measure a way to look up settings by name, so that it asks for the texts it needs
    // itself. The lambda refers to product and must not outlive this call.
    const auto setting = [&product](const QString &name) { return product.value(name); };
    // "copyRight line 2" comes from the setting copyRight.
    for (const MeasuredText &measured : measure.measureSettings(setting, product.textDirection()))
        TextFitCheck::report(
                measured,
                ReportPlace::ofSetting(product, measured.source.section(QLatin1Char(' '), 0, 0)),
                report);

    // The product's own words win over every translation.
    using ProductLayout::Key;
    // Both are read once here because they decide two things: whether the product's own word is
    // measured now, and whether the loop over the languages measures the translations in its
    // place.
    const QString purchase = product.value(Key::PurchaseText);
    const QString homepage = product.value(Key::HomepageText);
    if (!purchase.isEmpty())
        TextFitCheck::report(
                measure.measurePurchase(ProductLayout::setting(Key::PurchaseText).nameText(),
                                        purchase, product.textDirection()),
                ReportPlace::ofSetting(product, Key::PurchaseText), report);
    if (!homepage.isEmpty())
        TextFitCheck::report(
                measure.measureHomepage(ProductLayout::setting(Key::HomepageText).nameText(),
                                        homepage, product.textDirection()),
                ReportPlace::ofSetting(product, Key::HomepageText), report);
    // Each button is decided by itself. With PurchaseText set, HomepageText empty and two
    // languages, PurchaseText is measured once above and the loop adds one Homepage measurement
    // for each language. With both set, the loop reports nothing.
    for (const LinkWords &words : languages) {
        const QString language = QStringLiteral(" (%1)").arg(words.language);
        if (purchase.isEmpty())
            TextFitCheck::report(measure.measurePurchase(QStringLiteral("Purchase") + language,
                                                         words.purchase,
                                                         ownDirection(words.purchase)),
                                 {}, report);
        if (homepage.isEmpty())
            TextFitCheck::report(measure.measureHomepage(QStringLiteral("Homepage") + language,
                                                         words.homepage,
                                                         ownDirection(words.homepage)),
                                 {}, report);
    }
}
