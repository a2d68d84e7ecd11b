#include "windowtextmeasure.h"

#include "mainwindow.h"
#include "missingglyphs.h"
#include "product.h"
#include "productlayout.h"
#include "qimagebutton.h"
#include "textplacement.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// Where the painter puts the ink of text in a place of the given size, as
// the label or button draws it there: first and one past the last column,
// relative to the place's left edge, either of them outside the place when
// the text leaves it. A column less than a quarter covered (the faint edge
// of smoothing) is not missed where it is cut off.
QPair<int, int> inkColumns(const QFont &font, Qt::LayoutDirection direction,
                           Qt::Alignment alignment, QSize place, const QString &text)
{
    const QFontMetrics metrics(font);
    // Room on both sides for text as wide as it is, and above and below.
    const int margin =
            metrics.boundingRect(QRect(), Qt::AlignLeft, text).width() + metrics.height();
    const int rise = metrics.height() * 2;
    QImage canvas(place.width() + 2 * margin, place.height() + 2 * rise,
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setLayoutDirection(direction);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Where the widget clips its text, all of it: what lies outside is cut.
    painter.drawText(QRect(QPoint(margin, rise), place), int(alignment) | Qt::TextDontClip, text);
    painter.end();

    const int visible = 64;
    const auto inked = [&canvas](int x) {
        for (int y = 0; y < canvas.height(); ++y) {
            if (qAlpha(canvas.pixel(x, y)) >= visible)
                return true;
        }
        return false;
    };
    int first = 0;
    while (first < canvas.width() && !inked(first))
        ++first;
    if (first == canvas.width())
        return { 0, 0 };
    int last = canvas.width() - 1;
    while (last > first && !inked(last))
        --last;
    return { first - margin, last + 1 - margin };
}

} // namespace

WindowTextMeasure::WindowTextMeasure(const QString &productDirectory)
    : measuredWindow(std::make_unique<MainWindow>(productDirectory))
{
}

WindowTextMeasure::~WindowTextMeasure() = default;

MeasuredText WindowTextMeasure::measureLine(const QString &place, const QString &source,
                                            const QString &text,
                                            Qt::LayoutDirection direction) const
{
    MeasuredText measured;
    measured.place = place;
    measured.source = source;
    measured.text = text;

    const QWidget *widget = measuredWindow->findChild<QWidget *>(place);
    if (!widget)
        return measured;
    measured.font = widget->font();
    measured.family = QFontInfo(measured.font).family();
    // The rectangle the text is drawn in and how, as the widget paints it.
    QRect area;
    Qt::Alignment alignment = TextPlacement::horizontal(place, direction);
    if (const auto *button = qobject_cast<const QImageButton *>(widget)) {
        area = QRect(button->textOffset(), button->rect().bottomRight());
    } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        const int margin = label->margin();
        // The room for a text in direction, whichever the window shows now.
        area = label->contentsRect().marginsRemoved(QMargins(margin, margin, margin, margin));
        area.setRight(area.right() + label->contentsMargins().right()
                      - TextPlacement::coveredAtRight(label, direction));
        alignment |= label->alignment() & Qt::AlignVertical_Mask;
    }
    measured.available = area.width();
    const QPair<int, int> ink = inkColumns(measured.font, direction, alignment, area.size(),
                                           TextPlacement::shownText(text, direction));
    measured.alignedRight = alignment.testFlag(Qt::AlignRight);
    measured.start = ink.first;
    measured.needed = ink.second;
    measured.missingCharacters = missingCharacters(measured.font, text);
    return measured;
}

MeasuredText WindowTextMeasure::measurePurchase(const QString &source, const QString &text,
                                                Qt::LayoutDirection direction) const
{
    return measureLine(QLatin1String(ProductLayout::Place::purchaseButton), source, text,
                       direction);
}

MeasuredText WindowTextMeasure::measureHomepage(const QString &source, const QString &text,
                                                Qt::LayoutDirection direction) const
{
    return measureLine(QLatin1String(ProductLayout::Place::homepageButton), source, text,
                       direction);
}

QList<MeasuredText> WindowTextMeasure::measureSettings(const Setting &setting,
                                                       Qt::LayoutDirection direction) const
{
    using ProductLayout::Key;
    QList<MeasuredText> all;
    // Where the window shows them: the product name in its label, each
    // application's name on its button and its feature name above its
    // description.
    const auto add = [&](Key key) {
        const ProductLayout::Setting &shown = ProductLayout::setting(key);
        const QString text = setting(shown.nameText());
        if (!text.isEmpty())
            all.append(measureLine(QLatin1String(shown.place), shown.nameText(), text, direction));
    };
    add(Key::ProductName);
    for (const ProductLayout::Member &member : ProductLayout::members())
        add(member.name);
    for (const ProductLayout::Member &member : ProductLayout::members())
        add(member.featureName);

    // Each line of the copyright must fit, and so must their number.
    const ProductLayout::Setting &copyrightSetting = ProductLayout::setting(Key::Copyright);
    const QString copyright = setting(copyrightSetting.nameText());
    if (copyright.isEmpty())
        return all;
    const QString place = QLatin1String(copyrightSetting.place);
    const QStringList lines = Product::copyrightLines(copyright);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        all.append(measureLine(
                place, QStringLiteral("%1 line %2").arg(copyrightSetting.nameText()).arg(i + 1),
                lines.at(i), direction));
    }
    MeasuredText height = measureLine(place, copyrightSetting.nameText(),
                                      lines.join(QLatin1Char('\n')), direction);
    height.direction = Qt::Vertical;
    height.start = 0;
    const auto *label = measuredWindow->findChild<QLabel *>(place);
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

QFont WindowTextMeasure::font(const QString &place) const
{
    return measuredWindow->findChild<QWidget *>(place)->font();
}

QSize WindowTextMeasure::size(const QString &place) const
{
    return measuredWindow->findChild<QWidget *>(place)->geometry().size();
}

int WindowTextMeasure::neededHeight(const QString &place, const QString &text) const
{
    auto *label = measuredWindow->findChild<QLabel *>(place);
    const QString shown = label->text();
    label->setText(text);
    const int needed = label->sizeHint().height();
    label->setText(shown);
    return needed;
}

const QWidget &WindowTextMeasure::window() const
{
    return *measuredWindow;
}
