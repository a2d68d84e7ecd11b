#include "qimagebutton.h"

#include "screenimage.h"

#include <QPainter>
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

    // The state is derived at every paint; the first matching row wins.
    const QImage *stateImage = &normalImage;
    QColor textColor = normalTextColor;
    QRect textRect(QPoint(textOffsetX, textOffsetY), whole.bottomRight());
    if (!isEnabled()) {
        stateImage = &disabledImage;
        textColor = disabledTextColor;
    } else if (isChecked() || isDown()) {
        stateImage = &pressedImage;
        textColor = pressedTextColor;
        textRect.translate(1, 1);
    } else if (hovered) {
        stateImage = &hoverImage;
        textColor = hoverTextColor;
    }
    if (stateImage->width() <= 0)
        stateImage = &normalImage;

    QPainter painter(this);
    const QString label = text();
    painter.setPen(textColor);

    if (imageTop)
        painter.drawText(textRect, textAlignment, label);

    if (!stretchImage)
        target.setSize(normalSize);
    // The normal picture's area of whichever picture is drawn, in its pixels.
    const QRectF source(QPointF(0, 0), normalSize * stateImage->devicePixelRatio());
    painter.drawImage(target, *stateImage, source);

    if (!imageTop)
        painter.drawText(textRect, textAlignment, label);
}

void SetButtonImages(QString directory, QImageButton *button, QString normalName,
                     QString pressedName, QString hoverName, QString disabledName,
                     bool resizeToImage, bool stretchImage)
{
    button->setImages(directory + normalName, directory + pressedName, directory + hoverName,
                      directory + disabledName, resizeToImage, stretchImage);
}
