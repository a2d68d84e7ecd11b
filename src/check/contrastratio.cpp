#include "contrastratio.h"

#include <QFont>
#include <QFontInfo>

#include <algorithm>
#include <cmath>

namespace {

// One sRGB channel, 0 to 1, made linear.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double ContrastRatio::luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
            + 0.0722 * linear(rgb.blueF());
}

double ContrastRatio::between(const QColor &one, const QColor &other)
{
    const double first = luminance(one);
    const double second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

bool ContrastRatio::isLargeText(const QFont &font)
{
    // In the pixels the window draws in, as the font resolves on this
    // machine; 14 points are 18.66 pixels, so a whole pixel size of 19.
    const QFontInfo resolved(font);
    const int pixels = resolved.pixelSize();
    return pixels >= 24 || (resolved.bold() && pixels >= 19);
}

double ContrastRatio::minimumFor(const QFont &font)
{
    return isLargeText(font) ? 3.0 : 4.5;
}

QString ContrastRatio::text(double ratio)
{
    return QString::number(std::floor(ratio * 100.0) / 100.0, 'f', 2) + QLatin1String(":1");
}
