#ifndef TEXTFITCHECK_H
#define TEXTFITCHECK_H

#include "checkreport.h"

#include <QList>
#include <QString>

class Product;
class WindowTextMeasure;
struct MeasuredText;

// Every text the window shows from the product's settings, and the two link
// words in every language the launcher speaks, measured in its place: a text
// wider than its label or button is cut off there.
class TextFitCheck
{
public:
    // The link words of one language, as the window would show them.
    struct LinkWords
    {
        QString language; // "en", "de", "pt_BR"
        QString purchase;
        QString homepage;
    };

    // Pixels a text should leave free at the end of its place.
    static constexpr int minimumSpare = 3;

    static void run(const WindowTextMeasure &measure, const Product &product,
                    const QList<LinkWords> &languages, CheckReport &report);

    // How the report names the label or button with that object name.
    static QString placeName(const QString &objectName);

    // The report line for one measured text: a problem when it does not fit
    // or shows boxes. where: the setting it comes from; none for the
    // program's own link words.
    static void report(const MeasuredText &measured, const CheckReport::Place &where,
                       CheckReport &report);

    // The problem of a text (source: the setting) of which no face on this
    // machine draws the characters missing; nothing when that is empty.
    static void reportMissingCharacters(const QString &source, const QString &missing,
                                        const QString &place, const CheckReport::Place &where,
                                        CheckReport &report);
};

#endif // TEXTFITCHECK_H
