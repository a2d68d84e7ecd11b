#include "qimagebutton.h"

#include "screenimage.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

QImageButton::QImageButton(QWidget *parent) : QPushButton(parent) { }

QImageButton::~QImageButton() = default;

void QImageButton::setTextAlignment(Qt::AlignmentFlag alignment)
{
    textAlignment = alignment;
}

void QImageButton::setTextColor(QColor normal, QColor pressed, QColor hover, QColor disabled)
{
    normalTextColor = normal;
    pressedTextColor = pressed;
    hoverTextColor = hover;
    disabledTextColor = disabled;
}

void QImageButton::setImageTop(bool top)
{
    imageTop = top;
}

void QImageButton::setTextOffset(int x, int y)
{
    textOffsetX = x;
    textOffsetY = y;
    textAlignment = Qt::AlignLeft;
}

bool QImageButton::setImages(QString normalFile, QString pressedFile, QString hoverFile,
                             QString disabledFile, bool resizeToImage, bool stretch)
{
    // A failed load leaves the image as it was; an image is never cleared.
    const qreal pixelRatio = devicePixelRatioF();
    const auto load = [pixelRatio](QImage &image, const QString &file) {
        if (file.isEmpty())
            return;
        const QImage loaded = loadScreenImage(file, pixelRatio);
        if (!loaded.isNull())
            image = loaded;
    };
    load(normalImage, normalFile);
    load(pressedImage, pressedFile);
    load(hoverImage, hoverFile);
    load(disabledImage, disabledFile);

    if (resizeToImage && normalImage.width() > 0)
        resize(normalImage.deviceIndependentSize().toSize());

    stretchImage = stretch;
    return true;
}

void QImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    // Cleared even though the pointer may still be over the button: after a
    // click it shows its normal image until the pointer enters again.
    hovered = false;
    update();
}

void QImageButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    hovered = true;
    update();
    emit eventMouseEnter(this);
}

void QImageButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    hovered = false;
    update();
    emit eventMouseLeave(this);
}

void QImageButton::focusInEvent(QFocusEvent *event)
{
    // Focus that a click gave is not shown, so a pointer user sees the button
    // exactly as without focus; nor is the focus that a window gives its
    // first button when it becomes active, unless it was shown before.
    if (event->reason() == Qt::MouseFocusReason)
        focusVisible = false;
    else if (event->reason() != Qt::ActiveWindowFocusReason
             && event->reason() != Qt::PopupFocusReason)
        focusVisible = true;
    QPushButton::focusInEvent(event);
    emit eventFocusIn(this);
}

void QImageButton::keyPressEvent(QKeyEvent *event)
{
    // A push button takes Return and Enter only as a dialog's default; here
    // they click as Space does, once per key press however long it is held.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

QImageButton::Look QImageButton::look() const
{
    // The first matching row wins.
    if (!isEnabled())
        return Look::Disabled;
    if (isChecked() || isDown())
        return Look::Pressed;
    if (hovered || (hasFocus() && focusVisible))
        return Look::Hover;
    return Look::Normal;
}

QColor QImageButton::textColor() const
{
    switch (look()) {
    case Look::Disabled:
        return disabledTextColor;
    case Look::Pressed:
        return pressedTextColor;
    case Look::Hover:
        return hoverTextColor;
    case Look::Normal:
        break;
    }
    return normalTextColor;
}

void QImageButton::paintEvent(QPaintEvent *event)
{
    if (normalImage.width() == 0) {
        QPushButton::paintEvent(event);
        return;
    }

    // Laid out on the whole button even when only part of it is exposed: the
    // painter's clip keeps the drawing to that part.
    const QRect whole = rect();
    QRectF target(whole);
    // Sizes are logical: a double-resolution picture counts as half its pixels.
    const QSizeF normalSize = normalImage.deviceIndependentSize();

    // The state is derived at every paint.
    const bool focusShown = hasFocus() && focusVisible;
    const QImage *stateImage = &normalImage;
    QRect textRect(QPoint(textOffsetX, textOffsetY), whole.bottomRight());
    switch (look()) {
    case Look::Disabled:
        stateImage = &disabledImage;
        break;
    case Look::Pressed:
        stateImage = &pressedImage;
        textRect.translate(1, 1);
        break;
    case Look::Hover:
        stateImage = &hoverImage;
        break;
    case Look::Normal:
        break;
    }
    if (stateImage->width() <= 0)
        stateImage = &normalImage;

    QPainter painter(this);
    const QString label = text();
    painter.setPen(textColor());

    if (imageTop)
        painter.drawText(textRect, textAlignment, label);

    if (!stretchImage)
        target.setSize(normalSize);
    // The normal picture's area of whichever picture is drawn, in its pixels.
    const QRectF source(QPointF(0, 0), normalSize * stateImage->devicePixelRatio());
    painter.drawImage(target, *stateImage, source);

    // Over the picture and under the text, which may reach the edge.
    if (focusShown)
        paintFocusMark(painter);

    if (!imageTop)
        painter.drawText(textRect, textAlignment, label);
}

void QImageButton::paintFocusMark(QPainter &painter) const
{
    // Two pixels wide in the highlight colour, one pixel inside the button's
    // own edges, so that it stays clear of the neighbours; with a line of the
    // highlighted-text colour inside it, so that it shows on dark pictures
    // as on light ones.
    const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QRectF inner = outer.adjusted(2, 2, -2, -2);
    QPainterPath mark;
    mark.addRect(outer);
    mark.addRect(inner);
    painter.fillPath(mark, palette().color(QPalette::Highlight));
    QPainterPath line;
    line.addRect(inner);
    line.addRect(inner.adjusted(1, 1, -1, -1));
    painter.fillPath(line, palette().color(QPalette::HighlightedText));
}

void SetButtonImages(QString directory, QImageButton *button, QString normalName,
                     QString pressedName, QString hoverName, QString disabledName,
                     bool resizeToImage, bool stretchImage)
{
    // An empty name is no picture, not the folder: read as one, it cost a
    // try of every picture format's suffix at every window made.
    const auto file = [&directory](const QString &name) {
        return name.isEmpty() ? QString() : directory + name;
    };
    button->setImages(file(normalName), file(pressedName), file(hoverName), file(disabledName),
                      resizeToImage, stretchImage);
}
