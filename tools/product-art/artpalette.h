#pragma once

#include <QColor>

// One place for the product's colours, so every picture agrees.
namespace ArtPalette {

inline QColor deepBlue()
{
    return QColor(0x1f, 0x6f, 0xb2);
}
inline QColor lakeBlue()
{
    return QColor(0x3a, 0x8f, 0xd6);
}
inline QColor teal()
{
    return QColor(0x17, 0xa3, 0x94);
}
inline QColor slate()
{
    return QColor(0x34, 0x45, 0x54);
}
inline QColor mist()
{
    return QColor(0xe3, 0xed, 0xf4);
}
inline QColor hairline()
{
    return QColor(0xc9, 0xd8, 0xe4);
}

} // namespace ArtPalette
