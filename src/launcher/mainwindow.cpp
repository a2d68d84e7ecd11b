#include "mainwindow.h"

#include "arrownavigation.h"
#include "launcherlog.h"
#include "linebreaks.h"
#include "measuredtypeface.h"
#include "orderaddress.h"
#include "productconfiguration.h"
#include "productlayout.h"
#include "picturecache.h"
#include "qimagebutton.h"
#include "screenimage.h"
#include "systemmenubar.h"
#include "systemopen.h"
#include "systemtypography.h"
#include "textplacement.h"
#include "xmlpartner.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <iterator>

namespace {

// Every picture the window reads, in the order it first needs them: the
// buttons' normal pictures when it is built, the painted ones at its first
// paint, the others when a button changes state.
QStringList picturesInOrderOfNeed(const QString &directory)
{
    using ProductLayout::PictureRole;
    QStringList files;
    for (PictureRole role : { PictureRole::ButtonNormal, PictureRole::Painted,
                              PictureRole::ButtonPressed, PictureRole::ButtonHover }) {
        for (const ProductLayout::Picture &picture : ProductLayout::pictures()) {
            if (picture.role == role)
                files << directory + QLatin1Char('/') + picture.fileText();
        }
    }
    return files;
}

// The feature name and the description as one plain text, as a screen reader
// reads a button's description: formatted text as the label shows it, and
// none of the line breaks inserted to fit the label.
QString spokenDescription(const QString &featureName, const QString &description)
{
    const auto plain = [](const QString &text) {
        if (!Qt::mightBeRichText(text))
            return text.trimmed();
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText().trimmed();
    };
    const QString feature = plain(featureName);
    const QString details = plain(description);
    if (feature.isEmpty() || details.isEmpty())
        return feature + details;
    // A pause between the two, as between two sentences.
    const bool endsSentence = QStringLiteral(".!?:").contains(feature.back());
    return feature + (endsSentence ? QStringLiteral(" ") : QStringLiteral(". ")) + details;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : MainWindow(QCoreApplication::applicationDirPath(), parent)
{
}

MainWindow::MainWindow(const QString &productDirectory, QWidget *parent)
    : QMainWindow(parent), applicationDirectory(productDirectory)
{
    // Decoding on worker threads overlaps building the form and loading the
    // fonts; each picture is taken from there when first needed.
    PictureCache::shared().preload(picturesInOrderOfNeed(applicationDirectory),
                                   devicePixelRatioF());
    setupUi(this);
    // A fixed picture: nothing moves to the other side in a right-to-left
    // language (each text follows its own direction within its place).
    setLayoutDirection(Qt::LeftToRight);
    keepMenuBarOutOfWindow(menubar);
    useSystemTypography(this);
    // Texts cut off on a machine without the faces the layout was measured
    // in: one line that says why.
    const QString fallback = MeasuredTypeface::substitutionMessage(MeasuredTypeface::uses(this));
    if (!fallback.isEmpty())
        qCDebug(lcLauncher).noquote() << fallback;

    initUiImages();

    connect(pbtnDVD, &QPushButton::clicked, this, &MainWindow::OnDVD);
    connect(pbtnVideo, &QPushButton::clicked, this, &MainWindow::OnVideo);
    connect(pbtnHome, &QPushButton::clicked, this, &MainWindow::OnHomePage);
    connect(pbtnOrder, &QPushButton::clicked, this, &MainWindow::OnOrderPage);
    connect(pbtnDVD, &QImageButton::eventMouseEnter, this, &MainWindow::OnEventMouseEnter);
    connect(pbtnVideo, &QImageButton::eventMouseEnter, this, &MainWindow::OnEventMouseEnter);
    setUpKeyboard();
    describeForScreenReaders();

    // Describe the DVD application before the pointer has touched anything.
    OnEventMouseEnter(pbtnDVD);
}

MainWindow::~MainWindow() = default;

QString MainWindow::defaultPurchaseText()
{
    return tr("Purchase");
}

QString MainWindow::defaultHomepageText()
{
    return tr("Homepage");
}

void MainWindow::initUiImages()
{
    // In the user's language where the product has a file for it.
    configuration = openProductConfiguration(applicationDirectory, QLocale::system().uiLanguages())
                            .document;

    configuration->ReadConfigString(QStringLiteral("ProductName"), productName);

    orderAddress = ::orderAddress([this](const QString &name) {
        QString value;
        configuration->ReadConfigString(name, value);
        return value;
    });

    configuration->ReadConfigString(QStringLiteral("HomePage"), homePageAddress);
    configuration->ReadConfigString(QStringLiteral("copyRight"), copyrightText);
    configuration->ReadConfigString(QStringLiteral("DVDName"), dvdName);
    configuration->ReadConfigString(QStringLiteral("DVDFeatureName"), dvdFeatureName);
    configuration->ReadConfigString(QStringLiteral("DVDDescription"), dvdDescription);
    configuration->ReadConfigString(QStringLiteral("VideoName"), videoName);
    configuration->ReadConfigString(QStringLiteral("VideoFeatureName"), videoFeatureName);
    configuration->ReadConfigString(QStringLiteral("VideoDescription"), videoDescription);

    // The product's own link words win over the translation.
    QString purchaseText;
    QString homepageText;
    configuration->ReadConfigString(QStringLiteral("PurchaseText"), purchaseText);
    configuration->ReadConfigString(QStringLiteral("HomepageText"), homepageText);
    const QHash<const QImageButton *, QString> buttonTexts = {
        { pbtnDVD, dvdName },
        { pbtnVideo, videoName },
        { pbtnOrder, purchaseText.isEmpty() ? defaultPurchaseText() : purchaseText },
        { pbtnHome, homepageText.isEmpty() ? defaultHomepageText() : homepageText },
    };

    using ProductLayout::PictureRole;
    for (const ProductLayout::Picture &normal : ProductLayout::pictures()) {
        if (normal.role != PictureRole::ButtonNormal)
            continue;
        const auto stateFile = [&normal](PictureRole role) {
            const ProductLayout::Picture *picture =
                    ProductLayout::buttonPicture(normal.button, role);
            return picture ? QLatin1Char('/') + picture->fileText() : QString();
        };
        auto *button = findChild<QImageButton *>(QLatin1String(normal.button));
        SetButtonImages(applicationDirectory, button, QLatin1Char('/') + normal.fileText(),
                        stateFile(PictureRole::ButtonPressed), stateFile(PictureRole::ButtonHover),
                        /*disabledName=*/QString(), /*resizeToImage=*/true,
                        /*stretchImage=*/false);
        // The offset sets a plain left alignment; the absolute one after it.
        button->setTextOffset(normal.textOffset.x(), normal.textOffset.y());
        button->setTextAlignment(Qt::AlignmentFlag(int(TextPlacement::horizontal)));
        button->setText(buttonTexts.value(button));
        TextPlacement::followText(button, button->text());
    }

    plblProductName->setText(productName);
    TextPlacement::followText(plblProductName, productName);

    copyrightText.replace(QLatin1Char('%'), QLatin1Char('\n'));
    plblCopyright->setText(copyrightText);
    TextPlacement::followText(plblCopyright, copyrightText);

    QString title;
    configuration->ReadConfigString(QStringLiteral("Title"), title);
    setWindowTitle(title);
}

void MainWindow::setUpKeyboard()
{
    // Focus arriving describes an application as the pointer entering does;
    // leaving changes nothing, as with the pointer.
    connect(pbtnDVD, &QImageButton::eventFocusIn, this, &MainWindow::OnEventMouseEnter);
    connect(pbtnVideo, &QImageButton::eventFocusIn, this, &MainWindow::OnEventMouseEnter);

    // Up and Down in the column of applications, Left and Right in the row of
    // links, and across between the two, as on a remote control.
    auto *arrows = new ArrowNavigation(this);
    arrows->addStep(pbtnDVD, Qt::Key_Down, pbtnVideo);
    arrows->addStep(pbtnVideo, Qt::Key_Up, pbtnDVD);
    arrows->addStep(pbtnDVD, Qt::Key_Right, pbtnOrder);
    arrows->addStep(pbtnVideo, Qt::Key_Right, pbtnOrder);
    arrows->addStep(pbtnOrder, Qt::Key_Right, pbtnHome);
    arrows->addStep(pbtnHome, Qt::Key_Left, pbtnOrder);
    arrows->addStep(pbtnOrder, Qt::Key_Left, pbtnDVD);

    // The window holds the focus itself until the first Tab: left alone, the
    // toolkit would give it to the first button when the window becomes
    // active, and a mouse user would see a focus mark.
    setFocus(Qt::OtherFocusReason);
}

bool MainWindow::focusNextPrevChild(bool next)
{
    // From the window itself, the first Tab goes to the first application
    // and the first Shift+Tab to the last link. The toolkit would start from
    // wherever its focus chain enters the form, which follows the order in
    // which the widgets were made.
    const QWidget *buttons[] = { pbtnDVD, pbtnVideo, pbtnOrder, pbtnHome };
    if (std::find(std::begin(buttons), std::end(buttons), focusWidget()) == std::end(buttons)) {
        if (next)
            pbtnDVD->setFocus(Qt::TabFocusReason);
        else
            pbtnHome->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

void MainWindow::describeForScreenReaders()
{
    // Set even when the text is there, so that an "&" in a name is read as
    // it is shown. A button without a name still says which one it is.
    pbtnDVD->setAccessibleName(dvdName.isEmpty() ? tr("First application") : dvdName);
    pbtnVideo->setAccessibleName(videoName.isEmpty() ? tr("Second application") : videoName);
    pbtnDVD->setAccessibleDescription(spokenDescription(dvdFeatureName, dvdDescription));
    pbtnVideo->setAccessibleDescription(spokenDescription(videoFeatureName, videoDescription));
}

QImage MainWindow::loadImage(QString name, QRect &rect)
{
    QImage image = loadScreenImage(applicationDirectory + name, devicePixelRatioF());
    // In the image's own pixels, so a double-resolution picture is drawn whole.
    rect = image.rect();
    return image;
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Each picture's file is looked at in every paint that reaches it (kept
    // decoded while it is unchanged), so a replaced file shows at the next
    // repaint. A hover repaints only the area of a button: the painter clips
    // to it, and pictures outside it are not looked at.
    const QRegion &exposed = event->region();
    for (const ProductLayout::Picture &picture : ProductLayout::pictures()) {
        if (picture.role != ProductLayout::PictureRole::Painted
            || !exposed.intersects(picture.target))
            continue;
        QRect source;
        const QImage image = loadImage(QLatin1Char('/') + picture.fileText(), source);
        if (!image.isNull())
            painter.drawImage(picture.target, image, source);
    }
}

void MainWindow::OnDVD()
{
    startMember(dvdName);
}

void MainWindow::OnVideo()
{
    startMember(videoName);
}

void MainWindow::startMember(const QString &name)
{
    // A member application is the bundle named after it, beside the program.
    if (name.isEmpty())
        return;
    runSystemOpen(applicationDirectory + QLatin1Char('/') + name + QLatin1String(".app"));
}

void MainWindow::OnHomePage()
{
    if (homePageAddress.isEmpty())
        return;
    runSystemOpen(homePageAddress);
}

void MainWindow::OnOrderPage()
{
    if (orderAddress.isEmpty())
        return;
    runSystemOpen(orderAddress);
}

void MainWindow::OnEventMouseEnter(QImageButton *button)
{
    QString description;
    if (button == pbtnDVD) {
        plblTitle->setText(dvdFeatureName);
        description = dvdDescription;
    } else if (button == pbtnVideo) {
        plblTitle->setText(videoFeatureName);
        description = videoDescription;
    } else {
        return;
    }
    insertNLine(description, plblDescription->font(), plblDescription->geometry().width());
    plblDescription->setText(description);
    TextPlacement::followText(plblTitle, plblTitle->text());
    TextPlacement::followText(plblDescription, description);
}

void MainWindow::insertNLine(QString &text, QFont font, int width)
{
    insertLineBreaks(text, font, width);
}
