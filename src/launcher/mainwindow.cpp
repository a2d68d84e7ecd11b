#include "mainwindow.h"

#include "linebreaks.h"
#include "orderaddress.h"
#include "productconfiguration.h"
#include "qimagebutton.h"
#include "screenimage.h"
#include "systemmenubar.h"
#include "systemopen.h"
#include "systemtypography.h"
#include "xmlpartner.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>

namespace {

struct ButtonSetup
{
    QImageButton *button;
    const char *normalName;
    const char *pressedName;
    const char *hoverName;
    int textOffsetX;
    int textOffsetY;
};

struct PaintedPicture
{
    const char *name;
    QRect target;
};

// Drawn in this order, each over the ones before.
const PaintedPicture paintedPictures[] = {
    { "/images/background.png", QRect(0, 0, 688, 419) },
    { "/images/suite_icon.png", QRect(11, 2, 48, 48) },
    { "/images/logo.png", QRect(570, 380, 103, 27) },
};

} // namespace

MainWindow::MainWindow(QWidget *parent) : MainWindow(QCoreApplication::applicationDirPath(), parent)
{
}

MainWindow::MainWindow(const QString &productDirectory, QWidget *parent)
    : QMainWindow(parent), applicationDirectory(productDirectory)
{
    setupUi(this);
    keepMenuBarOutOfWindow(menubar);
    useSystemTypography(this);

    InitUiImages();

    connect(pbtnDVD, &QPushButton::clicked, this, &MainWindow::OnDVD);
    connect(pbtnVideo, &QPushButton::clicked, this, &MainWindow::OnVideo);
    connect(pbtnHome, &QPushButton::clicked, this, &MainWindow::OnHomePage);
    connect(pbtnOrder, &QPushButton::clicked, this, &MainWindow::OnOrderPage);
    connect(pbtnDVD, &QImageButton::eventMouseEnter, this, &MainWindow::OnEventMouseEnter);
    connect(pbtnVideo, &QImageButton::eventMouseEnter, this, &MainWindow::OnEventMouseEnter);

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

void MainWindow::InitUiImages()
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

    const ButtonSetup applicationButtons[] = {
        { pbtnDVD, "/images/dvd_button.png", "/images/dvd_button_down.png",
          "/images/dvd_button_on.png", 65, 24 },
        { pbtnVideo, "/images/video_button.png", "/images/video_button_down.png",
          "/images/video_button_on.png", 65, 24 },
    };
    const QString applicationNames[] = { dvdName, videoName };
    for (int i = 0; i < 2; ++i) {
        const ButtonSetup &setup = applicationButtons[i];
        SetButtonImages(applicationDirectory, setup.button, QLatin1String(setup.normalName),
                        QLatin1String(setup.pressedName), QLatin1String(setup.hoverName), QString(),
                        true, false);
        setup.button->setTextAlignment(Qt::AlignLeft);
        setup.button->setTextOffset(setup.textOffsetX, setup.textOffsetY);
        setup.button->setText(applicationNames[i]);
    }

    // The purchase button's pressed image is named without its suffix; the
    // image reader finds the .png file all the same.
    const ButtonSetup webButtons[] = {
        { pbtnOrder, "/images/purchase.png", "/images/purchase_down", "/images/purchase_on.png", 31,
          10 },
        { pbtnHome, "/images/homepage.png", "/images/homepage_down.png", "/images/homepage_on.png",
          31, 10 },
    };
    // The product's own words win over the translation.
    QString webTexts[] = { defaultPurchaseText(), defaultHomepageText() };
    const QString ownTextNames[] = { QStringLiteral("PurchaseText"),
                                     QStringLiteral("HomepageText") };
    for (int i = 0; i < 2; ++i) {
        QString ownText;
        configuration->ReadConfigString(ownTextNames[i], ownText);
        if (!ownText.isEmpty())
            webTexts[i] = ownText;
    }
    for (int i = 0; i < 2; ++i) {
        const ButtonSetup &setup = webButtons[i];
        SetButtonImages(applicationDirectory, setup.button, QLatin1String(setup.normalName),
                        QLatin1String(setup.pressedName), QLatin1String(setup.hoverName), QString(),
                        true, false);
        setup.button->setText(webTexts[i]);
        setup.button->setTextAlignment(Qt::AlignLeft);
        setup.button->setTextOffset(setup.textOffsetX, setup.textOffsetY);
    }

    plblProductName->setText(productName);

    copyrightText.replace(QLatin1Char('%'), QLatin1Char('\n'));
    plblCopyright->setText(copyrightText);

    QString title;
    configuration->ReadConfigString(QStringLiteral("Title"), title);
    setWindowTitle(title);
}

QImage MainWindow::GetImage(QString name, QRect &rect)
{
    const QImage image = loadScreenImage(applicationDirectory + name, devicePixelRatioF());
    // In the image's own pixels, so a double-resolution picture is drawn whole.
    rect = image.rect();
    return image;
}

void MainWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Read from disk at every paint: a replaced file shows at the next repaint.
    for (const PaintedPicture &picture : paintedPictures) {
        QRect source;
        const QImage image = GetImage(QLatin1String(picture.name), source);
        if (!image.isNull())
            painter.drawImage(picture.target, image, source);
    }
}

void MainWindow::OnDVD()
{
    if (dvdName.isEmpty())
        return;
    runSystemOpen(applicationDirectory + QLatin1Char('/') + dvdName + QLatin1String(".app"));
}

void MainWindow::OnVideo()
{
    if (videoName.isEmpty())
        return;
    runSystemOpen(applicationDirectory + QLatin1Char('/') + videoName + QLatin1String(".app"));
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
    InsertNLine(description, plblDescription->font(), plblDescription->geometry().width());
    plblDescription->setText(description);
}

void MainWindow::InsertNLine(QString &text, QFont font, int width)
{
    insertLineBreaks(text, font, width);
}
