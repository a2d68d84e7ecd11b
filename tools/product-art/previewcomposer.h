#pragma once

#include "producttexts.h"

#include <QImage>
#include <QString>

class QPainter;

// Lays the generated pictures and the product's texts out the way the start
// window does, into one image, to judge the art by eye.
class PreviewComposer
{
public:
    enum class Pointer { None, Dvd, Video, Purchase, Home };

    PreviewComposer(const QString &imageDirectory, const ProductTexts &texts);

    // dpi decides how large point sizes come out: 96 as on a Linux desktop,
    // 72 as on the Mac the suite ships for. At scale 2 it uses the @2x
    // pictures, as a high-density screen would.
    QImage compose(Pointer pointer, bool pressed, int dpi, int scale);

private:
    QImage load(const QString &name) const;
    void drawButton(QPainter &painter, const QPoint &at, const QString &baseName,
                    bool hovered, bool pressed, const QFont &font, const QPoint &textOffset,
                    const QString &text) const;
    static void drawLabel(QPainter &painter, const QRect &rect, const QFont &font,
                          const QColor &color, int alignment, const QString &text);

    QString m_imageDirectory;
    ProductTexts m_texts;
    int m_scale = 1;
};
