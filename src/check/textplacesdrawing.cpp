/*
 * Builds a MainWindow without a product and paints a plan of it into an image: a frame for the
 * window, dashed boxes for pictures and text places, sample texts in the widgets' own fonts and
 * colours, and a legend below. The table of texts drives both halves: one pass draws each place
 * and collects its legend row as a string with tabs, and a last pass splits the rows into columns.
 * Positions are in window coordinates until they are shifted by the margin.
 */
#include "textplacesdrawing.h"

#include "contrastratio.h"
#include "mainwindow.h"
#include "pointerevents.h"
#include "product.h"
#include "productlayout.h"
#include "qimagebutton.h"
#include "textfitcheck.h"

#include <QFontInfo>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace {

namespace Place = ProductLayout::Place;

const int margin = 16;
const int rowHeight = 18;
const QColor placeLine(0x20, 0x60, 0xc0);
const QColor pictureLine(0x90, 0x90, 0x90);

// One place of the drawing. The object name finds the widget in the window, and for a button also
// its picture in the layout table, so it must match both.
struct Text
{
    const char *place;
    const char *settings; // for the legend
    const char *shown; // in the place: the settings, or a button's words
};

// The order here is the order of the legend's rows.
const Text texts[] = {
    { Place::productName, "ProductName", "ProductName" },
    { Place::featureName, "DVDFeatureName, VideoFeatureName", "DVDFeatureName, VideoFeatureName" },
    { Place::description, "DVDDescription, VideoDescription", "DVDDescription,\nVideoDescription" },
    { Place::copyright, "copyRight", "copyRight line 1\ncopyRight line 2" },
    { Place::dvdButton, "DVDName", "DVD" },
    { Place::videoButton, "VideoName", "Video" },
    { Place::purchaseButton, "PurchaseText", "Purchase" },
    { Place::homepageButton, "HomepageText", "Homepage" },
};

// The legend's columns: where each starts, and the right edge.
const int columns[] = { 0, 220, 360, 475, 645, 715, 840 };

// The small print of the drawing, the same on every machine with the
// project's fonts.
QFont noteFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

QString fontText(const QFont &font)
{
    // QFontInfo gives the face and size the system really picked, which may differ from those the
    // font asks for.
    const QFontInfo resolved(font);
    return QStringLiteral("%1 px%2 %3")
            .arg(resolved.pixelSize())
            .arg(resolved.bold() ? QStringLiteral(" bold") : QString(), resolved.family());
}

// A button's text colour in each of its looks, as it draws them; one colour
// when they are the same.
QString buttonColours(QImageButton *button)
{
    const QColor normal = button->textColor();
    // The states are entered in the order a user would reach them, hovered before pressed, and
    // undone in reverse, so the button is back in its normal look for whatever is read from it
    // next.
    sendPointerEnter(button);
    const QColor hover = button->textColor();
    button->setDown(true);
    const QColor pressed = button->textColor();
    button->setDown(false);
    sendPointerLeave(button);
    if (normal == hover && hover == pressed)
        return normal.name();
    return QStringLiteral("%1, hovered %2, pressed %3")
            .arg(normal.name(), hover.name(), pressed.name());
}

void dashedRect(QPainter &painter, const QRect &rect, const QColor &colour)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 1, Qt::DashLine));
    // A one pixel pen draws the right and bottom lines one pixel past the rectangle's size. Taking
    // 1 off keeps the outline inside: a box 10 wide at x 0 covers pixels 0 to 9.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

} // namespace

QImage TextPlacesDrawing::draw()
{
    // No product: the places, fonts and colours are the window's own.
    MainWindow window { Product() };
    const QSize windowSize = window.size();
    const int legendTop = margin + windowSize.height() + margin;
    // One row more than there are texts, for the headings: 8 texts make 9 rows, 162 pixels at 18
    // each. The image is sized before the legend exists, so the two must agree.
    const int rows = int(std::size(texts)) + 1;
    // The wider of window and legend decides: beside a window narrower than 840 pixels, the legend
    // makes the image 840 + 2 * 16 = 872 wide.
    QImage image(std::max(windowSize.width(), columns[std::size(columns) - 1]) + 2 * margin,
                 legendTop + rows * rowHeight + margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The window, and the pictures painted on it other than the background.
    const QPoint origin(margin, margin);
    painter.fillRect(QRect(origin, windowSize), QColor(0xf6, 0xf6, 0xf6));
    painter.setPen(Qt::black);
    // The frame runs one pixel outside the window's area on each side, so it covers none of it.
    painter.drawRect(QRect(origin, windowSize).adjusted(-1, -1, 0, 0));
    painter.setFont(noteFont());
    for (const ProductLayout::Picture &picture : ProductLayout::pictures()) {
        if (picture.role != ProductLayout::PictureRole::Painted
            || picture.target.size() == windowSize)
            continue;
        const QRect target = picture.target.translated(origin);
        dashedRect(painter, target, pictureLine);
        painter.setPen(pictureLine);
        // "icon", "logo": the file's name does not fit.
        painter.drawText(target.adjusted(3, 0, 0, -1), Qt::AlignLeft | Qt::AlignBottom,
                         picture.fileText()
                                 .section(QLatin1Char('/'), -1)
                                 .section(QLatin1Char('.'), 0, 0)
                                 .section(QLatin1Char('_'), -1));
    }

    QStringList legend;
    for (const Text &text : texts) {
        auto *widget = window.findChild<QWidget *>(QLatin1String(text.place));
        auto *label = qobject_cast<QLabel *>(widget);
        auto *button = qobject_cast<QImageButton *>(widget);
        // A name that belongs to neither a label nor a button gets no box and no row; the legend
        // then ends earlier and leaves space below.
        if (!label && !button)
            continue;
        const QString settings = QLatin1String(text.settings);
        // A button takes its normal picture's place; the text starts at its
        // offset.
        QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        QPoint textStart;
        QString colours;
        QColor colour;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
        if (button) {
            const ProductLayout::Picture *normal = ProductLayout::buttonPicture(
                    text.place, ProductLayout::PictureRole::ButtonNormal);
            place = normal->target;
            textStart = normal->textOffset;
            colour = button->textColor();
            colours = buttonColours(button);
        } else {
            // The window is never shown here and so is not the active one; the colour group is
            // named to get the colours of a window in front.
            colour = label->palette().color(QPalette::Active, label->foregroundRole());
            colours = colour.name();
            alignment = Qt::AlignLeft | (label->alignment() & Qt::AlignVertical_Mask);
        }
        // From here on place is in image coordinates, which is why the legend takes the margin off
        // x and y again.
        place.translate(origin);
        dashedRect(painter, place, placeLine);
        if (button) {
            painter.setPen(QPen(placeLine, 1, Qt::DotLine));
            painter.drawLine(place.left() + textStart.x(), place.top() + 1,
                             place.left() + textStart.x(), place.bottom() - 1);
        }
        painter.setFont(widget->font());
        painter.setPen(colour);
        // Only the left and top edges move. An offset of 10,4 starts the text 10 pixels right and
        // 4 down, while the right and bottom edges stay those of the place.
        painter.drawText(place.adjusted(textStart.x(), textStart.y(), 0, 0), int(alignment),
                         QLatin1String(text.shown));

        // Each arg() fills the lowest markers still open, so the values must come in the order of
        // their numbers. The tabs separate the cells and must match the headings below.
        legend.append(QStringLiteral("%1\t%2\t%3,%4 %5×%6\t%7\t%8\tat least %9:1")
                              .arg(settings, TextFitCheck::placeName(QLatin1String(text.place)))
                              .arg(place.x() - margin)
                              .arg(place.y() - margin)
                              .arg(place.width())
                              .arg(place.height())
                              .arg(fontText(widget->font()), colours)
                              .arg(ContrastRatio::minimumFor(widget->font()))
                      + (ContrastRatio::isLargeText(widget->font()) ? QStringLiteral(", large")
                                                                    : QString()));
    }

    // The legend, in columns.
    painter.setFont(noteFont());
    painter.setPen(Qt::black);
    legend.prepend(QStringLiteral("Setting\tPlace\tx,y size\tFont\tColour\tContrast"));
    for (qsizetype row = 0; row < legend.size(); ++row) {
        const QStringList cells = legend.at(row).split(QLatin1Char('\t'));
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const int left = margin + columns[column];
            // The next column's start bounds this one, less a gap of 6 pixels. The sixth cell,
            // column 5, runs from 16 + 715 = 731 to 16 + 840 - 6 = 850, so columns needs one entry
            // more than a row has cells.
            const int right = margin + columns[column + 1] - 6;
            painter.drawText(QRect(left, legendTop + int(row) * rowHeight, right - left, rowHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, cells.at(column));
        }
    }
    return image;
}
