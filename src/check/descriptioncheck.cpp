#include "descriptioncheck.h"

#include "checkreport.h"
#include "linebreaks.h"
#include "missingglyphs.h"
#include "product.h"
#include "textfitcheck.h"
#include "windowtextmeasure.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace {

// The whole numbers around each digit that the line breaking takes for the
// start of a numbered item but that are not one: a version ("2.0") or a
// number of several digits ("10."), which it splits.
QStringList splitNumbers(const QString &text)
{
    QStringList found;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (!text.at(i).isDigit() || text.at(i + 1) != u'.')
            continue;
        const bool digitBefore = text.at(i - 1).isDigit();
        const bool digitAfter = i + 2 < text.size() && text.at(i + 2).isDigit();
        if (!digitBefore && !digitAfter)
            continue; // "2." alone: a numbered item, as meant
        qsizetype from = i;
        while (from > 0 && text.at(from - 1).isDigit())
            --from;
        qsizetype to = i + 2;
        while (to < text.size()
               && (text.at(to).isDigit()
                   || (text.at(to) == u'.' && to + 1 < text.size() && text.at(to + 1).isDigit())))
            ++to;
        const QString number = text.mid(from, to - from);
        if (!found.contains(number))
            found.append(number);
    }
    return found;
}

// The item numbers ("2.") that stand alone on a line of the wrapped text.
QStringList lonelyItemNumbers(const QString &wrapped)
{
    static const QRegularExpression itemNumber(QStringLiteral("^\\s*\\d\\.\\s*$"));
    QStringList found;
    for (const QString &line : wrapped.split(QLatin1Char('\n'))) {
        if (itemNumber.match(line).hasMatch())
            found.append(line.trimmed());
    }
    return found;
}

} // namespace

void DescriptionCheck::run(const WindowTextMeasure &measure, const Product &product,
                           CheckReport &report)
{
    report.beginSection(QStringLiteral("Descriptions"));

    // The label's font and size as the window sets them up. The texts come
    // from the settings under check, which need not be the file the window
    // chose for this machine's language.
    const QString label = QLatin1String(ProductLayout::Place::description);
    const QFont font = measure.font(label);
    const int width = measure.size(label).width();
    const int height = measure.size(label).height();

    for (const ProductLayout::Member &member : ProductLayout::members()) {
        const QString name = ProductLayout::setting(member.description).nameText();
        QString text = product.value(member.description);
        if (text.isEmpty())
            continue; // reported with the settings
        TextFitCheck::reportMissingCharacters(name, missingCharacters(font, text), label,
                                              ReportPlace::ofSetting(product, name), report);
        const QStringList split = splitNumbers(text);
        insertLineBreaks(text, font, width);
        // A text the label takes for HTML loses its line breaks and runs on
        // in one line, past the label's right edge.
        if (Qt::mightBeRichText(text)) {
            report.problem(CheckCode::DescriptionHtml,
                           QStringLiteral("%1 looks like HTML to the label, which then ignores "
                                          "its line breaks: write it without tags")
                                   .arg(name),
                           ReportPlace::ofSetting(product, name));
            continue;
        }
        const int needed = measure.neededHeight(label, text);
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        const QString lineCount =
                lines == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines);
        // Which digits made the extra lines, as the count alone does not say.
        QString cause;
        if (!split.isEmpty())
            cause = QStringLiteral("; a digit before a full stop starts a numbered item on a "
                                   "line of its own after a blank line, which splits \"%1\"")
                            .arg(split.join(QLatin1String("\", \"")));
        // In a script written without spaces the only space may follow the
        // number, and the line then breaks right after it.
        const QStringList lonely = lonelyItemNumbers(text);
        if (!lonely.isEmpty())
            report.note(CheckCode::DescriptionLonelyItemNumber,
                        QStringLiteral("%1 wraps with \"%2\" alone on a line: write no space "
                                       "after an item's number in a script written without "
                                       "spaces")
                                .arg(name, lonely.join(QLatin1String("\", \""))),
                        ReportPlace::ofSetting(product, name));
        if (needed > height)
            report.problem(CheckCode::DescriptionCutOff,
                           QStringLiteral("%1 wraps to %2, %3 pixels high; the label "
                                          "shows %4: the rest is cut off%5")
                                   .arg(name)
                                   .arg(lineCount)
                                   .arg(needed)
                                   .arg(height)
                                   .arg(cause),
                           ReportPlace::ofSetting(product, name));
        else
            report.ok(CheckCode::DescriptionFits,
                      QStringLiteral("%1 wraps to %2, %3 of %4 pixels high%5")
                              .arg(name)
                              .arg(lineCount)
                              .arg(needed)
                              .arg(height)
                              .arg(cause),
                      ReportPlace::ofSetting(product, name));
    }
}
