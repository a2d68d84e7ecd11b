#ifndef CONTRASTRATIO_H
#define CONTRASTRATIO_H

#include <QColor>
#include <QString>

class QFont;

// How far apart two colours are for a reader, as the Web Content
// Accessibility Guidelines (WCAG 2) measure it: from 1:1 (the same
// luminance) to 21:1 (black on white).
class ContrastRatio
{
public:
    // The relative luminance of an opaque sRGB colour, 0 for black to 1 for
    // white.
    static double luminance(const QColor &colour);
    // (L1 + 0.05) / (L2 + 0.05), the lighter colour's luminance L1 above.
    static double between(const QColor &one, const QColor &other);

    // Large text: at least 24 pixels (18 points), or bold and at least 18.66
    // pixels (14 points). It needs 3:1, other text 4.5:1.
    static bool isLargeText(const QFont &font);
    static double minimumFor(const QFont &font);

    // "4.47:1": rounded down, so that a ratio below a minimum never reads
    // as that minimum.
    static QString text(double ratio);
};

#endif // CONTRASTRATIO_H
