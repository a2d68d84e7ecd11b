/*
 * Checks QImageButton by rendering it into images and comparing pixel colours, sizes and signals.
 * Qt Test calls init before each test function and before each row of its data, so a case starts
 * with a new, empty folder. A typical case writes flat-coloured PNG files there, hands their paths
 * to setImages or SetButtonImages, puts the button into a state, renders it over the sentinel
 * colour and looks at chosen pixels. Pointer entry is sent as an event, while the focus cases need
 * a window that is shown and active.
 */
#include "pointerevents.h"
#include "qimagebutton.h"

#include <QtTest>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

// Painted under the button before each render: wherever it survives, the
// button drew nothing.
const QColor Sentinel(1, 2, 3);

// One flat colour for each state's picture, so a single pixel tells which picture was drawn. They
// are pale, and differ from the sentinel and from every text colour below.
const QColor NormalColour(230, 200, 200);
const QColor PressedColour(200, 230, 200);
const QColor HoverColour(200, 200, 230);
const QColor DisabledColour(230, 230, 200);

// One colour for each state's text. None equals a picture colour, so counting exact matches shows
// both that the right one is there and that the others are absent.
const QColor NormalText(150, 0, 0);
const QColor PressedText(0, 150, 0);
const QColor HoverText(0, 0, 150);
const QColor DisabledText(150, 150, 0);
// The grey expected for disabled text when setTextColor was not called.
const QColor DefaultDisabledText(127, 127, 127);

// Default size of the pictures written, and so the size of a button that was asked to resize to
// one of them.
const QSize ImageSize(160, 48);

// The combined values, such as HoverDown, let a row check which of two states wins. The tests turn
// a value into calls on the button themselves; Focused is handled only by
// partialRepaintMatchesFullRepaint.
enum class State {
    Normal,
    Hover,
    Down,
    Checked,
    HoverDown,
    Disabled,
    DisabledDown,
    DisabledChecked,
    DisabledHover,
    DisabledByParent,
    Focused
};

QImage renderWidget(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Sentinel);
    // DrawChildren alone leaves out DrawWindowBackground, which is on by default. With it the
    // widget's background would cover the sentinel, and an unpainted area could not be told from a
    // painted one.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Counts exact matches only. The smoothed edges of letters are blends of text and picture and do
// not count, which is why callers ask for more than 20 pixels of text and not for a fixed number.
int countColour(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

// Bounding box of every pixel that is not the background colour.
QRect boundsOfOther(const QImage &image, const QColor &background)
{
    // Starts as a null rectangle, which the union ignores, so an image of background alone gives a
    // null result. Pixels at (3, 4) and (10, 6) would give a box at (3, 4) of 8 x 3.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Thick strokes have an inside that is not blended with the picture, so the pure text colour can
// be found by countColour.
QFont bigBoldFont()
{
    QFont font;
    font.setPixelSize(22);
    font.setBold(true);
    return font;
}

} // namespace

// Lets State travel through the test data columns. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(State)

class tst_QImageButton : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void paintsStateImageAndTextColour_data();
    void paintsStateImageAndTextColour();
    void withoutNormalImagePaintsAsPushButton();
    void placesText_data();
    void placesText();
    void imageTopCoversText_data();
    void imageTopCoversText();
    void drawsImageAtNaturalSizeOrStretched_data();
    void drawsImageAtNaturalSizeOrStretched();
    void showsTopLeftOfLargerStateImage();
    void resizesToNormalImage_data();
    void resizesToNormalImage();
    void joinsDirectoryAndName_data();
    void joinsDirectoryAndName();
    void laterCallKeepsImagesItCannotLoad_data();
    void laterCallKeepsImagesItCannotLoad();
    void reportsPointerWithEmittingButton();
    void showsNormalImageAfterClick();
    void partialRepaintMatchesFullRepaint_data();
    void partialRepaintMatchesFullRepaint();
    void showsKeyboardFocus_data();
    void showsKeyboardFocus();
    void unfocusedLooksAsBefore();
    void keysClickOnce_data();
    void keysClickOnce();

private:
    QString writeImage(const QString &name, const QColor &colour, QSize size = ImageSize);
    QString writeSplitImage(const QString &name, const QColor &left, const QColor &right,
                            QSize size);
    // Adds the separator itself, so names are given without a slash. Names for SetButtonImages
    // differ: they carry their own leading slash.
    QString path(const QString &name) const { return dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir;
};

void tst_QImageButton::init()
{
    // Replacing the pointer destroys the previous folder with its pictures, so no case can load a
    // file left by an earlier one.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

// Returns the full path, ready for setImages. A failed save ends the program, since QVERIFY
// returns without a value and cannot be used in a function that returns a string.
QString tst_QImageButton::writeImage(const QString &name, const QColor &colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString file = path(name);
    if (!image.save(file, "PNG"))
        qFatal("cannot write fixture image %s", qPrintable(file));
    return file;
}

QString tst_QImageButton::writeSplitImage(const QString &name, const QColor &left,
                                          const QColor &right, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(right);
    // The painter is a temporary, gone at the end of this statement, so painting is finished
    // before the image is saved. For a width of 40 the left colour fills columns 0 to 19, the
    // right one 20 to 39.
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), left);
    const QString file = path(name);
    if (!image.save(file, "PNG"))
        qFatal("cannot write fixture image %s", qPrintable(file));
    return file;
}

void tst_QImageButton::paintsStateImageAndTextColour_data()
{
    QTest::addColumn<QString>("stateImages"); // P, H, D: which state images exist
    QTest::addColumn<bool>("customTextColours");
    QTest::addColumn<State>("state");
    QTest::addColumn<QColor>("expectedImage");
    QTest::addColumn<QColor>("expectedText");

    QTest::newRow("normal") << "PHD" << true << State::Normal << NormalColour << NormalText;
    QTest::newRow("normal, default black")
            << "PHD" << false << State::Normal << NormalColour << QColor(Qt::black);
    QTest::newRow("hover") << "PHD" << true << State::Hover << HoverColour << HoverText;
    // A missing state picture changes the picture only: the normal one takes its place, while the
    // text still has the hover colour. The rows for down and disabled without a picture expect the
    // same split.
    QTest::newRow("hover without its image")
            << "PD" << true << State::Hover << NormalColour << HoverText;
    QTest::newRow("down") << "PHD" << true << State::Down << PressedColour << PressedText;
    QTest::newRow("checked") << "PHD" << true << State::Checked << PressedColour << PressedText;
    QTest::newRow("down without its image")
            << "HD" << true << State::Down << NormalColour << PressedText;
    QTest::newRow("down wins over hover")
            << "PHD" << true << State::HoverDown << PressedColour << PressedText;
    QTest::newRow("disabled") << "PHD" << true << State::Disabled << DisabledColour << DisabledText;
    QTest::newRow("disabled without its image, grey")
            << "PH" << false << State::Disabled << NormalColour << DefaultDisabledText;
    // In this row and the next the button is disabled and also down or checked. Both expect the
    // disabled look, so disabled ranks above pressed, just as pressed ranks above hover.
    QTest::newRow("disabled and down")
            << "PHD" << true << State::DisabledDown << DisabledColour << DisabledText;
    QTest::newRow("disabled and checked")
            << "PHD" << true << State::DisabledChecked << DisabledColour << DisabledText;
    QTest::newRow("disabled wins over hover")
            << "PHD" << true << State::DisabledHover << DisabledColour << DisabledText;
    // The button's own setEnabled is not called here. A Qt widget is disabled along with its
    // parent, and the picture has to follow that as well.
    QTest::newRow("disabled through parent")
            << "PHD" << true << State::DisabledByParent << DisabledColour << DisabledText;
}

void tst_QImageButton::paintsStateImageAndTextColour()
{
    QFETCH(QString, stateImages);
    QFETCH(bool, customTextColours);
    QFETCH(State, state);
    QFETCH(QColor, expectedImage);
    QFETCH(QColor, expectedText);

    QWidget parent;
    auto *button = new QImageButton(&parent);
    button->setFont(bigBoldFont());
    button->setText(QStringLiteral("WW"));
    // Gives an empty path for a letter that is not in the row's list, so that state has no
    // picture. With "PD", for example, the hover path is empty while the pressed and disabled
    // files are written.
    const auto stateFile = [&](QChar letter, const QString &name, const QColor &colour) {
        return stateImages.contains(letter) ? writeImage(name, colour) : QString();
    };
    // Expected to be true for every row, also for those that leave a state picture out: success
    // depends on the normal picture.
    QVERIFY(button->setImages(
            writeImage(QStringLiteral("normal.png"), NormalColour),
            stateFile(QLatin1Char('P'), QStringLiteral("pressed.png"), PressedColour),
            stateFile(QLatin1Char('H'), QStringLiteral("hover.png"), HoverColour),
            stateFile(QLatin1Char('D'), QStringLiteral("disabled.png"), DisabledColour),
            /*resizeToImage=*/true,
            /*stretchImage=*/false));
    if (customTextColours)
        button->setTextColor(NormalText, PressedText, HoverText, DisabledText);

    // Disabling releases a down button, so the down and checked marks come last.
    if (state == State::Disabled || state == State::DisabledDown || state == State::DisabledChecked
        || state == State::DisabledHover)
        button->setEnabled(false);
    if (state == State::DisabledByParent)
        parent.setEnabled(false);
    if (state == State::Hover || state == State::HoverDown || state == State::DisabledHover)
        sendPointerEnter(button);
    if (state == State::Down || state == State::HoverDown || state == State::DisabledDown)
        button->setDown(true);
    if (state == State::Checked || state == State::DisabledChecked) {
        // Has to come first, because Qt ignores setChecked on a button that is not checkable.
        button->setCheckable(true);
        button->setChecked(true);
    }
    // Makes sure the set-up took hold before anything is rendered. A checked button is not down,
    // so in the checked rows the pressed picture can only come from the checked mark.
    QCOMPARE(button->isDown(),
             state == State::Down || state == State::HoverDown || state == State::DisabledDown);

    const QImage rendered = renderWidget(*button);

    // The text is centred, so the corners show the image alone.
    QCOMPARE(rendered.pixelColor(1, 1), expectedImage);
    QCOMPARE(rendered.pixelColor(ImageSize.width() - 2, ImageSize.height() - 2), expectedImage);
    // More than 20 pure pixels rule out a chance match and leave room for fonts that differ
    // between machines.
    QVERIFY2(countColour(rendered, expectedText) > 20, "text not in the state's colour");
    // No other state's text colour may appear. Black and the default grey are in the list too, so
    // falling back to a default where custom colours were set would fail here.
    for (const QColor &other : { NormalText, PressedText, HoverText, DisabledText,
                                 DefaultDisabledText, QColor(Qt::black) }) {
        if (other != expectedText)
            QCOMPARE(countColour(rendered, other), 0);
    }
}

// Compares the button with a plain QPushButton of the same font, text and size. As the normal
// picture does not load, the two have to match pixel for pixel.
void tst_QImageButton::withoutNormalImagePaintsAsPushButton()
{
    QImageButton button;
    QPushButton plain;
    for (QPushButton *each : { static_cast<QPushButton *>(&button), &plain }) {
        each->setFont(bigBoldFont());
        each->setText(QStringLiteral("WW"));
        each->resize(ImageSize);
    }
    // The state images, offset, colours and hover mark must all go unused.
    button.setImages(path(QStringLiteral("missing.png")),
                     writeImage(QStringLiteral("pressed.png"), PressedColour),
                     writeImage(QStringLiteral("hover.png"), HoverColour), QString(),
                     /*resizeToImage=*/true, /*stretchImage=*/false);
    button.setTextOffset(40, 2);
    button.setTextColor(NormalText, PressedText, HoverText, DisabledText);
    sendPointerEnter(&button);
    // The plain button gets the same event, since a style may draw a hovered button differently
    // and the comparison would then fail for a reason of its own.
    sendPointerEnter(&plain);

    const QImage rendered = renderWidget(button);
    // Resizing was asked for, but with no normal picture there is no size to take, so the earlier
    // one stays.
    QCOMPARE(button.size(), ImageSize);
    QCOMPARE(rendered, renderWidget(plain));
    QCOMPARE(countColour(rendered, HoverColour), 0);
    QCOMPARE(countColour(rendered, HoverText), 0);
}

void tst_QImageButton::placesText_data()
{
    QTest::addColumn<int>("alignmentBefore"); // 0: not called
    QTest::addColumn<QPoint>("offset"); // negative: not called
    QTest::addColumn<int>("alignmentAfter"); // 0: not called
    QTest::addColumn<bool>("down");
    QTest::addColumn<QRect>("expectedRect");
    QTest::addColumn<int>("expectedFlags");

    // Marks rows without an offset; placesText tests only x for being negative.
    const QPoint none(-1, -1);
    const QPoint offset(30, 4);
    const QRect whole(QPoint(0, 0), ImageSize);
    // The offset moves the left and top edges while the right and bottom ones stay on the button's
    // border, leaving 130 x 44 here. Text aligned right therefore still ends at the button's right
    // edge.
    const QRect fromOffset(30, 4, ImageSize.width() - 30, ImageSize.height() - 4);
    const int centred = Qt::AlignHCenter | Qt::AlignVCenter;

    QTest::newRow("centred by default") << 0 << none << 0 << false << whole << centred;
    QTest::newRow("alignment alone")
            << int(Qt::AlignRight) << none << 0 << false << whole << int(Qt::AlignRight);
    // No vertical flag is given, which QPainter::drawText takes as top.
    QTest::newRow("offset aligns left and top")
            << 0 << offset << 0 << false << fromOffset << int(Qt::AlignLeft);
    // This row and the next make the same two calls in opposite order. Setting an offset puts the
    // alignment back to left, whereas setting an alignment afterwards leaves the offset alone.
    QTest::newRow("offset replaces earlier alignment")
            << int(Qt::AlignRight) << offset << 0 << false << fromOffset << int(Qt::AlignLeft);
    QTest::newRow("later alignment keeps offset")
            << 0 << offset << int(Qt::AlignRight) << false << fromOffset << int(Qt::AlignRight);
    QTest::newRow("later vertical alignment keeps offset")
            << 0 << offset << int(Qt::AlignBottom) << false << fromOffset << int(Qt::AlignBottom);
    // The rectangle moves as a whole and keeps its size: from (30, 4) to (31, 5), still 130 x 44.
    QTest::newRow("down moves offset text")
            << 0 << offset << 0 << true << fromOffset.translated(1, 1) << int(Qt::AlignLeft);
    QTest::newRow("down moves centred text")
            << 0 << none << 0 << true << whole.translated(1, 1) << centred;
}

void tst_QImageButton::placesText()
{
    QFETCH(int, alignmentBefore);
    QFETCH(QPoint, offset);
    QFETCH(int, alignmentAfter);
    QFETCH(bool, down);
    QFETCH(QRect, expectedRect);
    QFETCH(int, expectedFlags);

    QImageButton button;
    button.setFont(bigBoldFont());
    button.setText(QStringLiteral("WW"));
    button.setImages(writeImage(QStringLiteral("normal.png"), NormalColour), QString(), QString(),
                     QString(), /*resizeToImage=*/true, /*stretchImage=*/false);
    // The three calls must stay in this order, because which one comes last is what several rows
    // are about.
    if (alignmentBefore != 0)
        button.setTextAlignment(Qt::AlignmentFlag(alignmentBefore));
    if (offset.x() >= 0)
        button.setTextOffset(offset.x(), offset.y());
    if (alignmentAfter != 0)
        button.setTextAlignment(Qt::AlignmentFlag(alignmentAfter));
    button.setDown(down);

    QImage expected(ImageSize, QImage::Format_RGB32);
    expected.fill(NormalColour);
    {
        // Draws the expected text with QPainter directly, in the button's own font, so the test
        // needs no fixed glyph positions. The block ends the painter before the image is read.
        QPainter painter(&expected);
        painter.setFont(button.font());
        painter.drawText(expectedRect, expectedFlags, button.text());
    }
    const QImage rendered = renderWidget(button);

    // Compares where the text lies and not its single pixels, so a small difference in smoothing
    // inside the letters does not matter.
    QCOMPARE(boundsOfOther(rendered, NormalColour), boundsOfOther(expected, NormalColour));
    // The image itself stays put while the text moves.
    QCOMPARE(countColour(rendered, Sentinel), 0);
}

void tst_QImageButton::imageTopCoversText_data()
{
    QTest::addColumn<bool>("imageTop");
    QTest::addColumn<bool>("textVisible");

    QTest::newRow("text over image") << false << true;
    QTest::newRow("image over text") << true << false;
}

void tst_QImageButton::imageTopCoversText()
{
    QFETCH(bool, imageTop);
    QFETCH(bool, textVisible);

    QImageButton button;
    button.setFont(bigBoldFont());
    button.setText(QStringLiteral("WW"));
    button.setImages(writeImage(QStringLiteral("normal.png"), NormalColour), QString(), QString(),
                     QString(), /*resizeToImage=*/true, /*stretchImage=*/false);
    button.setImageTop(imageTop);

    const QImage rendered = renderWidget(button);
    // The picture has 160 x 48 = 7680 pixels. If fewer than that show its colour, some text lies
    // over it; if all do, the text is covered.
    QCOMPARE(countColour(rendered, NormalColour) < ImageSize.width() * ImageSize.height(),
             textVisible);
}

void tst_QImageButton::drawsImageAtNaturalSizeOrStretched_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QColor>>("colours");

    // The points of the first row lie on both sides of each border: (19, 19) is in the last red
    // column, (20, 0) in the first blue one, and (40, 0) and (0, 20) are just outside the picture,
    // where the sentinel must survive.
    const QColor left(Qt::red);
    const QColor right(Qt::blue);
    // The image is 40 × 20, split into halves; the button is 100 × 60.
    QTest::newRow("natural size from the top-left corner")
            << false << QList<QPoint> { { 0, 0 },  { 19, 19 }, { 20, 0 }, { 39, 19 },
                                        { 40, 0 }, { 0, 20 },  { 99, 59 } }
            << QList<QColor> { left, left, right, right, Sentinel, Sentinel, Sentinel };
    // Stretching 40 to 100 pixels moves the border between the halves from x = 20 to x = 50. The
    // points at 45 and 55 keep clear of it, as smooth scaling may blend the colours there.
    QTest::newRow("stretched over the button")
            << true << QList<QPoint> { { 0, 0 }, { 45, 59 }, { 55, 0 }, { 99, 59 }, { 0, 59 } }
            << QList<QColor> { left, left, right, right, left };
}

void tst_QImageButton::drawsImageAtNaturalSizeOrStretched()
{
    QFETCH(bool, stretch);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QColor>, colours);

    QImageButton button;
    button.resize(100, 60);
    button.setImages(
            writeSplitImage(QStringLiteral("normal.png"), Qt::red, Qt::blue, QSize(40, 20)),
            QString(), QString(), QString(), /*resizeToImage=*/false, stretch);
    // Without resizeToImage the button keeps its size, which the chosen points rely on.
    QCOMPARE(button.size(), QSize(100, 60));

    const QImage rendered = renderWidget(button);
    // Point and colour are paired by index, so both lists of a row need the same length.
    for (qsizetype i = 0; i < points.size(); ++i)
        QCOMPARE(rendered.pixelColor(points.at(i)), colours.at(i));
}

void tst_QImageButton::showsTopLeftOfLargerStateImage()
{
    // Only the top-left quarter of this 80 x 40 picture has the hover colour, the rest is black.
    // Drawing it scaled down or centred on the 40 x 20 button would bring black into view.
    QImage hover(QSize(80, 40), QImage::Format_RGB32);
    hover.fill(Qt::black);
    QPainter(&hover).fillRect(0, 0, 40, 20, HoverColour);
    QVERIFY(hover.save(path(QStringLiteral("hover.png")), "PNG"));

    QImageButton button;
    button.setImages(writeImage(QStringLiteral("normal.png"), NormalColour, QSize(40, 20)),
                     QString(), path(QStringLiteral("hover.png")), QString(),
                     /*resizeToImage=*/true, /*stretchImage=*/false);
    sendPointerEnter(&button);

    const QImage rendered = renderWidget(button);
    QCOMPARE(rendered.size(), QSize(40, 20));
    // All 800 pixels of the button have to show that quarter.
    QCOMPARE(countColour(rendered, HoverColour), 40 * 20);
}

void tst_QImageButton::resizesToNormalImage_data()
{
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<bool>("normalLoads");
    QTest::addColumn<bool>("resizeToImage");
    QTest::addColumn<QSize>("expected");

    // Qt's own upper limit for a widget's size, so setting it amounts to no maximum.
    const QSize noMaximum(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QTest::newRow("takes the image's size")
            << QSize() << noMaximum << true << true << QSize(120, 30);
    // Only the width is held: 120 is raised to 141, while the picture's height of 30 is above the
    // minimum of 0 and is taken as it is.
    QTest::newRow("held at minimum width")
            << QSize(141, 0) << noMaximum << true << true << QSize(141, 30);
    QTest::newRow("held at maximum size")
            << QSize() << QSize(100, 25) << true << true << QSize(100, 25);
    QTest::newRow("normal image missing") << QSize() << noMaximum << false << true << QSize(33, 17);
    QTest::newRow("resize not asked for") << QSize() << noMaximum << true << false << QSize(33, 17);
}

void tst_QImageButton::resizesToNormalImage()
{
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(bool, normalLoads);
    QFETCH(bool, resizeToImage);
    QFETCH(QSize, expected);

    QImageButton button;
    // A size that no picture here has, so a button that was not resized can be told from one that
    // was.
    button.resize(33, 17);
    // QSize() is invalid (-1 x -1) and marks the rows without a minimum.
    if (minimum.isValid())
        button.setMinimumSize(minimum);
    button.setMaximumSize(maximum);
    button.resize(33, 17);
    const QString normal = normalLoads
            ? writeImage(QStringLiteral("normal.png"), NormalColour, QSize(120, 30))
            : path(QStringLiteral("missing.png"));

    // A pressed image of another size must not decide the button's size.
    button.setImages(normal,
                     writeImage(QStringLiteral("pressed.png"), PressedColour, QSize(60, 60)),
                     QString(), QString(), resizeToImage, /*stretchImage=*/false);
    // The limits do not alter any expected value: each row's size already lies within its own, and
    // the invalid minimum of -1 x -1 leaves expandedTo without effect.
    QCOMPARE(button.size(), expected.expandedTo(minimum).boundedTo(maximum));
}

void tst_QImageButton::joinsDirectoryAndName_data()
{
    QTest::addColumn<QString>("directoryTail"); // appended to the temporary directory
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file"); // the fixture written
    QTest::addColumn<bool>("loads");

    // The name starts with a slash because the directory and the name are joined as they are.
    QTest::newRow("name with suffix") << ""
                                      << "/normal.png"
                                      << "normal.png" << true;
    // The file on disk is normal.png, so the suffix has to be supplied when the name has none.
    QTest::newRow("name without suffix") << ""
                                         << "/normal"
                                         << "normal.png" << true;
    // "/pre" and "fix.png" join to "/prefix.png". A separator put between them would look for
    // fix.png in a folder that does not exist.
    QTest::newRow("no separator inserted") << "/pre"
                                           << "fix.png"
                                           << "prefix.png" << true;
    QTest::newRow("missing file") << ""
                                  << "/absent.png"
                                  << "normal.png" << false;
    // Joined, it would name the picture the "directory" is.
    QTest::newRow("empty name") << "/normal.png"
                                << ""
                                << "normal.png" << false;
}

void tst_QImageButton::joinsDirectoryAndName()
{
    QFETCH(QString, directoryTail);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(bool, loads);

    writeImage(file, NormalColour, QSize(50, 20));
    QImageButton button;
    button.resize(33, 17);

    SetButtonImages(dir->path() + directoryTail, &button, name, QString(), QString(), QString(),
                    /*resizeToImage=*/true, /*stretchImage=*/false);

    // A picture that loads gives the button its 50 x 20; otherwise the 33 x 17 set above has to
    // remain.
    QCOMPARE(button.size(), loads ? QSize(50, 20) : QSize(33, 17));
    // The two sides are compared as truth values, so the rows that must not load pass with any
    // other colour at that pixel.
    QCOMPARE(renderWidget(button).pixelColor(1, 1) == NormalColour, loads);
}

void tst_QImageButton::laterCallKeepsImagesItCannotLoad_data()
{
    QTest::addColumn<bool>("throughSetButtonImages");
    // Used for the pressed, hover and disabled pictures of the second call; its normal picture
    // loads in every row.
    QTest::addColumn<QString>("laterName");

    QTest::newRow("empty names") << false << "";
    QTest::newRow("missing files") << false << "absent.png";
    QTest::newRow("a directory where a file should be") << false << "folder.png";
    QTest::newRow("empty names joined to the directory") << true << "";
}

void tst_QImageButton::laterCallKeepsImagesItCannotLoad()
{
    QFETCH(bool, throughSetButtonImages);
    QFETCH(QString, laterName);
    // Made for every row but used by one: it has a picture's name and exists, yet cannot be read
    // as a file.
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder.png")));

    QImageButton button;
    button.setImages(writeImage(QStringLiteral("n1.png"), NormalColour),
                     writeImage(QStringLiteral("p1.png"), PressedColour),
                     writeImage(QStringLiteral("h1.png"), HoverColour),
                     writeImage(QStringLiteral("d1.png"), DisabledColour), /*resizeToImage=*/true,
                     /*stretchImage=*/false);
    // Differs from the first normal colour, so it shows that the second call took effect and did
    // not simply fail as a whole.
    const QColor laterNormal(10, 120, 10);
    writeImage(QStringLiteral("n2.png"), laterNormal);
    const QString later = laterName.isEmpty() ? QString() : QStringLiteral("/") + laterName;
    if (throughSetButtonImages) {
        SetButtonImages(dir->path(), &button, QStringLiteral("/n2.png"), later, later, later,
                        /*resizeToImage=*/true,
                        /*stretchImage=*/false);
    } else {
        // An empty name stays empty here and does not become a path within the folder, since the
        // row is about empty arguments. The other names become full paths, which setImages takes.
        const QString file = laterName.isEmpty() ? QString() : path(laterName);
        QVERIFY(button.setImages(path(QStringLiteral("n2.png")), file, file, file,
                                 /*resizeToImage=*/true, /*stretchImage=*/false));
    }

    QCOMPARE(renderWidget(button).pixelColor(1, 1), laterNormal);
    // From here the states are piled up without undoing any: hover, then down, then disabled. Each
    // ranks above the one before, so every picture of the first call comes into view in turn.
    sendPointerEnter(&button);
    QCOMPARE(renderWidget(button).pixelColor(1, 1), HoverColour);
    button.setDown(true);
    QCOMPARE(renderWidget(button).pixelColor(1, 1), PressedColour);
    button.setEnabled(false);
    QCOMPARE(renderWidget(button).pixelColor(1, 1), DisabledColour);
}

void tst_QImageButton::reportsPointerWithEmittingButton()
{
    QWidget parent;
    auto *first = new QImageButton(&parent);
    auto *second = new QImageButton(&parent);
    QSignalSpy firstEnter(first, &QImageButton::eventMouseEnter);
    QSignalSpy firstLeave(first, &QImageButton::eventMouseLeave);
    QSignalSpy secondEnter(second, &QImageButton::eventMouseEnter);
    // Collects the argument of the signal from both buttons in one list, so that the order of
    // arrival can be checked as well.
    QList<QImageButton *> entered;
    const auto record = [&entered](QImageButton *button) { entered.append(button); };
    connect(first, &QImageButton::eventMouseEnter, this, record);
    connect(second, &QImageButton::eventMouseEnter, this, record);

    // The second button goes first, so a signal that named the first button created, whichever one
    // was entered, would fail the comparison below.
    sendPointerEnter(second);
    sendPointerLeave(second);
    sendPointerEnter(first);
    sendPointerLeave(first);

    QCOMPARE(entered, (QList<QImageButton *> { second, first }));
    QCOMPARE(firstEnter.count(), 1);
    // The first index picks the emission, the second its argument.
    QCOMPARE(firstEnter.at(0).at(0).value<QImageButton *>(), first);
    QCOMPARE(firstLeave.count(), 1);
    QCOMPARE(firstLeave.at(0).at(0).value<QImageButton *>(), first);
    QCOMPARE(secondEnter.count(), 1);
    QCOMPARE(secondEnter.at(0).at(0).value<QImageButton *>(), second);
}

// After a click the button goes back to its normal picture even though the pointer is still over
// it; only leaving and entering again brings the hover picture back.
void tst_QImageButton::showsNormalImageAfterClick()
{
    QWidget window;
    window.resize(300, 200);
    auto *button = new QImageButton(&window);
    button->move(50, 50);
    button->setImages(writeImage(QStringLiteral("normal.png"), NormalColour),
                      writeImage(QStringLiteral("pressed.png"), PressedColour),
                      writeImage(QStringLiteral("hover.png"), HoverColour), QString(),
                      /*resizeToImage=*/true, /*stretchImage=*/false);
    window.show();
    // The mouse events below need a window that is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy entered(button, &QImageButton::eventMouseEnter);

    QTest::mouseMove(button, QPoint(10, 10));
    // Sent by hand as well, so the hover state does not depend on the platform producing an enter
    // event from the move. The number of enter signals up to here may therefore vary.
    sendPointerEnter(button);
    QCOMPARE(renderWidget(*button).pixelColor(1, 1), HoverColour);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    // Shows that the pointer has not left, by its position or by Qt's own record, so the normal
    // picture below is due to the click.
    QVERIFY(button->rect().contains(button->mapFromGlobal(QCursor::pos())) || button->underMouse());
    QCOMPARE(renderWidget(*button).pixelColor(1, 1), NormalColour);

    // Remembers the count because it may already be more than one; only the increase by one is
    // checked.
    const qsizetype enteredBefore = entered.count();
    sendPointerLeave(button);
    sendPointerEnter(button);
    QCOMPARE(renderWidget(*button).pixelColor(1, 1), HoverColour);
    QCOMPARE(entered.count(), enteredBefore + 1);
}

void tst_QImageButton::partialRepaintMatchesFullRepaint_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<bool>("stretch");

    const QList<QPair<const char *, State>> states { { "normal", State::Normal },
                                                     { "hover", State::Hover },
                                                     { "down", State::Down },
                                                     { "disabled", State::Disabled },
                                                     { "focused", State::Focused } };
    // Two rows for each state, ten in all, since a natural-size and a stretched picture could each
    // be shifted in their own way.
    for (const auto &[name, state] : states) {
        QTest::addRow("%s, natural size", name) << state << false;
        QTest::addRow("%s, stretched", name) << state << true;
    }
}

void tst_QImageButton::partialRepaintMatchesFullRepaint()
{
    // A repaint of part of the button (an overlapping window moved away)
    // must show that part of the whole button's painting, not the picture's
    // top-left corner moved there.
    QFETCH(State, state);
    QFETCH(bool, stretch);

    // Pictures that differ everywhere, so that any shift shows.
    const auto writeGradient = [this](const QString &name, int hue) {
        QImage image(QSize(90, 40), QImage::Format_RGB32);
        // Saturation grows with x from 40 to 218 and value with y from 80 to 236. Both stay below
        // the limit of 255, so the gradient does not flatten out towards any edge.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, QColor::fromHsv(hue, 40 + 2 * x, 80 + 4 * y));
        const QString file = path(name);
        if (!image.save(file, "PNG"))
            qFatal("cannot write fixture image %s", qPrintable(file));
        return file;
    };

    QImageButton button;
    // Each state has a hue of its own, so a wrong picture is noticed as well as a shifted one.
    button.setImages(writeGradient(QStringLiteral("normal.png"), 0),
                     writeGradient(QStringLiteral("pressed.png"), 120),
                     writeGradient(QStringLiteral("hover.png"), 240),
                     writeGradient(QStringLiteral("disabled.png"), 60), /*resizeToImage=*/false,
                     stretch);
    button.resize(120, 56); // larger than the pictures
    button.setFont(bigBoldFont());
    button.setText(QStringLiteral("WW"));
    button.setTextOffset(30, 14);
    button.setTextColor(NormalText, PressedText, HoverText, DisabledText);
    if (state == State::Disabled)
        button.setEnabled(false);
    if (state == State::Hover)
        sendPointerEnter(&button);
    if (state == State::Down)
        button.setDown(true);
    if (state == State::Focused) {
        button.show();
        button.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&button));
        // Becoming active may already have given the button the focus, and setFocus does nothing
        // on a widget that has it. Clearing it first makes the Tab reason reach the button.
        button.clearFocus();
        button.setFocus(Qt::TabFocusReason);
        QVERIFY(button.hasFocus());
    }

    const QImage full = renderWidget(button);
    // None of the parts starts at the button's top-left corner, where a shift would go unseen. The
    // second one, from (45, 20) to (94, 49), crosses the right and bottom edges of a 90 x 40
    // picture; the last lies wholly below it at natural size.
    for (const QRect &part : { QRect(60, 0, 60, 56), QRect(45, 20, 50, 30), QRect(0, 28, 120, 28),
                               QRect(80, 40, 40, 16) }) {
        QImage partial(part.size(), QImage::Format_RGB32);
        partial.fill(Sentinel);
        // The region's top-left corner lands at (0, 0) of the target, so the result lines up with
        // the same part cut from the full rendering.
        button.render(&partial, QPoint(), QRegion(part), QWidget::DrawChildren);
        QVERIFY2(partial == full.copy(part),
                 qPrintable(QStringLiteral("the part at %1,%2 (%3 x %4) differs")
                                    .arg(part.x())
                                    .arg(part.y())
                                    .arg(part.width())
                                    .arg(part.height())));
    }
}

void tst_QImageButton::showsKeyboardFocus_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("hoverImage");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QColor>("expectedImage");
    QTest::addColumn<bool>("marked");

    // The reason is held as an int in the table and turned back into Qt::FocusReason by the test.
    const int tab = Qt::TabFocusReason;
    QTest::newRow("Tab: hover image and mark") << tab << true << false << HoverColour << true;
    QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true << false << HoverColour
                               << true;
    QTest::newRow("given by the program")
            << int(Qt::OtherFocusReason) << true << false << HoverColour << true;
    // The picture falls back to the normal one, so here the mark alone shows the focus.
    QTest::newRow("without a hover image") << tab << false << false << NormalColour << true;
    // Pressed ranks above the hover look that focus brings, but the mark stays.
    QTest::newRow("held down: pressed image and mark")
            << tab << true << true << PressedColour << true;
    // Only the reason differs from the first row, so it alone decides whether the focus is shown.
    QTest::newRow("given by a click: nothing shows")
            << int(Qt::MouseFocusReason) << true << false << NormalColour << false;
}

void tst_QImageButton::showsKeyboardFocus()
{
    QFETCH(int, reason);
    QFETCH(bool, hoverImage);
    QFETCH(bool, down);
    QFETCH(QColor, expectedImage);
    QFETCH(bool, marked);

    QWidget window;
    auto *button = new QImageButton(&window);
    button->setFont(bigBoldFont());
    button->setText(QStringLiteral("WW"));
    button->setTextColor(NormalText, PressedText, HoverText, DisabledText);
    button->setImages(writeImage(QStringLiteral("normal.png"), NormalColour),
                      writeImage(QStringLiteral("pressed.png"), PressedColour),
                      hoverImage ? writeImage(QStringLiteral("hover.png"), HoverColour) : QString(),
                      QString(), true, false);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The window gave its only button the focus when it became active.
    QVERIFY(button->hasFocus());
    // Focus that came with the window's activation is not shown: a mark would cover this pixel.
    QCOMPARE(renderWidget(*button).pixelColor(1, 1), NormalColour);
    // Gives the focus up so that the setFocus below is a real change, and does so before the spy
    // exists, which then sees exactly one focus signal.
    button->clearFocus();
    QSignalSpy focused(button, &QImageButton::eventFocusIn);

    button->setFocus(Qt::FocusReason(reason));
    QVERIFY(button->hasFocus());
    button->setDown(down);
    const QImage rendered = renderWidget(*button);

    QCOMPARE(focused.count(), 1);
    QCOMPARE(focused.at(0).at(0).value<QImageButton *>(), button);
    const QColor highlight = button->palette().color(QPalette::Highlight);
    const QColor highlightedText = button->palette().color(QPalette::HighlightedText);
    // For the 160 x 48 button these are y = 24 and x = 159, the last column. The points at y = 24
    // test the left and right sides of the mark, those at x = 30 its top and bottom.
    const int middle = ImageSize.height() / 2;
    const int right = ImageSize.width() - 1;
    // The picture shows at the very edge and inside the mark.
    QCOMPARE(rendered.pixelColor(0, middle), expectedImage);
    QCOMPARE(rendered.pixelColor(right, 0), expectedImage);
    QCOMPARE(rendered.pixelColor(5, middle), expectedImage);
    if (marked) {
        // Two pixels of highlight one pixel in from each edge, then a light line.
        for (const QPoint &point :
             { QPoint(1, middle), QPoint(2, middle), QPoint(right - 1, middle),
               QPoint(right - 2, middle), QPoint(30, 1), QPoint(30, 2),
               QPoint(30, ImageSize.height() - 3) })
            QCOMPARE(rendered.pixelColor(point), highlight);
        // Going inwards from the left edge: picture at 0, highlight at 1 and 2, light line at 3,
        // picture again at 5.
        QCOMPARE(rendered.pixelColor(3, middle), highlightedText);
        QCOMPARE(rendered.pixelColor(30, 3), highlightedText);
    } else {
        QCOMPARE(countColour(rendered, highlight), 0);
    }
    // The text keeps its state's colour, over the mark.
    QVERIFY(countColour(rendered, down ? PressedText : (marked ? HoverText : NormalText)) > 20);
}

void tst_QImageButton::unfocusedLooksAsBefore()
{
    QWidget window;
    auto *button = new QImageButton(&window);
    auto *other = new QImageButton(&window);
    // Below the first button, which is 48 pixels high, so the two do not overlap.
    other->move(0, 100);
    for (QImageButton *each : { button, other }) {
        each->setText(QStringLiteral("WW"));
        each->setImages(writeImage(QStringLiteral("normal.png"), NormalColour), QString(),
                        writeImage(QStringLiteral("hover.png"), HoverColour), QString(), true,
                        false);
    }
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Takes the focus away from the first button, which may have received it on activation, so
    // that the picture taken next shows it without focus.
    other->setFocus(Qt::TabFocusReason);
    const QImage before = renderWidget(*button);

    button->setFocus(Qt::TabFocusReason);
    const QImage focused = renderWidget(*button);
    // If focus changed nothing, the comparisons with the earlier picture below would pass without
    // proving anything.
    QVERIFY(focused != before);
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(renderWidget(*button), before);

    // Focus kept while the window is inactive is not shown either.
    button->setFocus(Qt::TabFocusReason);
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    // The window still remembers the button as its focus widget, so the plain look that follows
    // comes from the window being inactive and not from lost focus.
    QCOMPARE(window.focusWidget(), button);
    QCOMPARE(renderWidget(*button), before);
    // and shows again when the window comes back.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Coming back restores the mark although the focus now arrives through activation, because it
    // was shown before the window was left. In showsKeyboardFocus, a first activation shows none.
    QCOMPARE(renderWidget(*button), focused);
}

void tst_QImageButton::keysClickOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("repeats"); // auto-repeated presses while held

    for (const auto &[name, key] :
         { std::pair { "Return", Qt::Key_Return }, std::pair { "Enter", Qt::Key_Enter },
           std::pair { "Space", Qt::Key_Space } }) {
        QTest::addRow("%s", name) << int(key) << 0;
        // Four repeats stand for a key kept down.
        QTest::addRow("%s held", name) << int(key) << 4;
    }
}

void tst_QImageButton::keysClickOnce()
{
    QFETCH(int, key);
    QFETCH(int, repeats);

    // Outside any dialog, where a plain push button ignores Return.
    QWidget window;
    auto *button = new QImageButton(&window);
    button->setImages(writeImage(QStringLiteral("normal.png"), NormalColour), QString(), QString(),
                      QString(), true, false);
    QSignalSpy clicked(button, &QPushButton::clicked);

    QTest::keyPress(button, Qt::Key(key));
    for (int i = 0; i < repeats; ++i) {
        // The last argument marks the event as an auto-repeat, which is how the button can tell it
        // from a new press.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(button, &repeat);
    }
    // Qt's buttons click on the release of Space, so the clicks are counted only after this.
    QTest::keyRelease(button, Qt::Key(key));

    // With a click for every press event, the held rows would count 5.
    QCOMPARE(clicked.count(), 1);
}

// Supplies a main function with the QApplication that widgets need. The moc output is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_QImageButton)
#include "tst_qimagebutton.moc"
