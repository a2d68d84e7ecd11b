#include "windowtextmeasure.h"

#include "mainwindow.h"
#include "qimagebutton.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

int missingGlyphCount(const QFont &font, const QString &text)
{
    // The layout falls back to other fonts as the painter does; a character
    // that no font has keeps glyph 0, the box.
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) { }
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        missing += int(std::count(indexes.cbegin(), indexes.cend(), 0u));
    }
    return missing;
}

// From the pen position where drawing starts to the last column of ink, as
// the painter draws it: a column less than a quarter covered (the faint
// edge of smoothing) is not missed where it is cut off.
int inkWidth(const QFont &font, const QString &line)
{
    const QFontMetrics metrics(font);
    const int margin = metrics.height();
    QImage canvas(metrics.horizontalAdvance(line) + 2 * margin, 2 * metrics.height(),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(margin, metrics.ascent()), line);
    painter.end();

    const int visible = 64;
    for (int x = canvas.width() - 1; x >= 0; --x) {
        for (int y = 0; y < canvas.height(); ++y) {
            if (qAlpha(canvas.pixel(x, y)) >= visible)
                return x + 1 - margin;
        }
    }
    return 0;
}

int widestLine(const QFont &font, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.isEmpty())
            widest = std::max(widest, inkWidth(font, line));
    }
    return widest;
}

} // namespace

WindowTextMeasure::WindowTextMeasure(const QString &productDirectory)
    : window(std::make_unique<MainWindow>(productDirectory))
{
}

WindowTextMeasure::~WindowTextMeasure() = default;

MeasuredText WindowTextMeasure::measureLine(const QString &place, const QString &source,
                                            const QString &text) const
{
    MeasuredText measured;
    measured.place = place;
    measured.source = source;
    measured.text = text;

    const QWidget *widget = window->findChild<QWidget *>(place);
    if (!widget)
        return measured;
    measured.font = widget->font();
    measured.family = QFontInfo(measured.font).family();
    if (const auto *button = qobject_cast<const QImageButton *>(widget)) {
        // The button draws its text from the offset to its right edge.
        measured.available = button->width() - button->textOffset().x();
    } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        measured.available = label->contentsRect().width() - 2 * label->margin();
    }
    measured.needed = widestLine(measured.font, text);
    measured.missingGlyphs = missingGlyphCount(measured.font, text);
    return measured;
}

MeasuredText WindowTextMeasure::measurePurchase(const QString &source, const QString &text) const
{
    return measureLine(window->pbtnOrder->objectName(), source, text);
}

MeasuredText WindowTextMeasure::measureHomepage(const QString &source, const QString &text) const
{
    return measureLine(window->pbtnHome->objectName(), source, text);
}

QList<MeasuredText> WindowTextMeasure::measureSettings(const Setting &setting) const
{
    QList<MeasuredText> all;
    const auto add = [&](const QWidget *place, const QString &name) {
        const QString text = setting(name);
        if (!text.isEmpty())
            all.append(measureLine(place->objectName(), name, text));
    };
    add(window->plblProductName, QStringLiteral("ProductName"));
    add(window->pbtnDVD, QStringLiteral("DVDName"));
    add(window->pbtnVideo, QStringLiteral("VideoName"));
    add(window->plblTitle, QStringLiteral("DVDFeatureName"));
    add(window->plblTitle, QStringLiteral("VideoFeatureName"));

    // Every "%" is a line break; each line must fit, and so must their number.
    const QString copyright = setting(QStringLiteral("copyRight"));
    if (copyright.isEmpty())
        return all;
    const QLabel *label = window->plblCopyright;
    const QStringList lines = copyright.split(QLatin1Char('%'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        all.append(measureLine(label->objectName(), QStringLiteral("copyRight line %1").arg(i + 1),
                               lines.at(i)));
    }
    MeasuredText height = measureLine(label->objectName(), QStringLiteral("copyRight"),
                                      lines.join(QLatin1Char('\n')));
    height.direction = Qt::Vertical;
    const QRect area = label->contentsRect().marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    height.available = area.height();
    height.needed =
            QFontMetrics(height.font)
                    .boundingRect(QRect(0, 0, area.width(), 1 << 16), Qt::AlignLeft, height.text)
                    .height();
    all.append(height);
    return all;
}
