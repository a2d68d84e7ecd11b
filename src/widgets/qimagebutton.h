#ifndef QIMAGEBUTTON_H
#define QIMAGEBUTTON_H

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPushButton>

class QPainter;

// A push button drawn from one image per visual state, with its text laid
// over the image at a chosen offset. Reports the pointer entering and leaving,
// and the keyboard focus arriving. Return and Enter click it as Space does,
// outside dialogs too. While it has the focus from the keyboard or the
// program, it shows its hover image and a focus mark.
class QImageButton : public QPushButton
{
    Q_OBJECT

public:
    explicit QImageButton(QWidget *parent = nullptr);
    ~QImageButton() override;

    void setTextAlignment(Qt::AlignmentFlag alignment);
    void setTextColor(QColor normal, QColor pressed, QColor hover, QColor disabled);
    // The colour its text is drawn in, in its present state.
    QColor textColor() const;
    void setImageTop(bool imageTop);
    void setTextOffset(int x, int y);
    // Where the text starts, from the button's top-left corner.
    QPoint textOffset() const { return QPoint(textOffsetX, textOffsetY); }
    bool setImages(QString normalFile, QString pressedFile, QString hoverFile, QString disabledFile,
                   bool resizeToImage, bool stretchImage);

signals:
    void eventMouseEnter(QImageButton *pbtnObj);
    void eventMouseLeave(QImageButton *pbtnObj);
    void eventFocusIn(QImageButton *pbtnObj);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Look { Normal, Pressed, Hover, Disabled };
    Look look() const;
    void paintFocusMark(QPainter &painter) const;

    QImage normalImage;
    QImage pressedImage;
    QImage hoverImage;
    QImage disabledImage;
    int textAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    bool hovered = false;
    bool focusVisible = false;
    bool imageTop = false;
    QColor normalTextColor = QColor(0, 0, 0);
    QColor pressedTextColor = QColor(0, 0, 0);
    QColor hoverTextColor = QColor(0, 0, 0);
    QColor disabledTextColor = QColor(127, 127, 127);
    int textOffsetX = 0;
    int textOffsetY = 0;
    bool stretchImage = false;
};

// Gives the button its four images; each path is directory + name, joined
// without a separator (the names begin with "/"); an empty name gives none.
void SetButtonImages(QString directory, QImageButton *button, QString normalName,
                     QString pressedName, QString hoverName, QString disabledName,
                     bool resizeToImage, bool stretchImage);

#endif // QIMAGEBUTTON_H
