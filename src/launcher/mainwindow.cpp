#include "mainwindow.h"

#include "arrownavigation.h"
#include "launchfeedback.h"
#include "launcherlog.h"
#include "linebreaks.h"
#include "languageface.h"
#include "measuredtypeface.h"
#include "missingglyphs.h"
#include "productlayout.h"
#include "picturecache.h"
#include "programfolder.h"
#include "qimagebutton.h"
#include "screenimage.h"
#include "systemmenubar.h"
#include "systemopen.h"
#include "systemtypography.h"
#include "textplacement.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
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

MainWindow::MainWindow(QWidget *parent)
    : MainWindow(programFolder(), QLocale::system().uiLanguages(), parent)
{
}

MainWindow::MainWindow(const QString &productDirectory, const QStringList &uiLanguages,
                       QWidget *parent)
    : MainWindow(Product::read(productDirectory, uiLanguages), parent)
{
}

MainWindow::MainWindow(const Product &shown, QWidget *parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::MainWindow>()),
      product(shown),
      launchFeedback(std::make_unique<LaunchFeedback>(this))
{
    // Decoding on worker threads overlaps building the form and loading the
    // fonts; each picture is taken from there when first needed.
    PictureCache::shared().preload(picturesInOrderOfNeed(product.directory()), devicePixelRatioF());
    ui->setupUi(this);
    // A fixed picture: nothing moves to the other side in a right-to-left
    // language (each text follows its own direction within its place).
    setLayoutDirection(Qt::LeftToRight);
    keepMenuBarOutOfWindow(ui->menubar);
    // The faces the layout was measured in, whatever the locale; characters
    // they lack from the system's face for the language of the texts.
    MeasuredTypeface::pinFaces(languageFallbackFace(product.language()));
    useSystemTypography(this);
    // Texts cut off on a machine without the faces the layout was measured
    // in: one line that says why.
    const QString fallback = MeasuredTypeface::substitutionMessage(MeasuredTypeface::uses(this));
    if (!fallback.isEmpty())
        qCDebug(lcLauncher).noquote() << fallback;

    applySettings();
    reportMissingGlyphs();

    connect(ui->pbtnDVD, &QPushButton::clicked, this, &MainWindow::OnDVD);
    connect(ui->pbtnVideo, &QPushButton::clicked, this, &MainWindow::OnVideo);
    connect(ui->pbtnHome, &QPushButton::clicked, this, &MainWindow::OnHomePage);
    connect(ui->pbtnOrder, &QPushButton::clicked, this, &MainWindow::OnOrderPage);
    connect(ui->pbtnDVD, &QImageButton::eventMouseEnter, this, &MainWindow::OnEventMouseEnter);
    connect(ui->pbtnVideo, &QImageButton::eventMouseEnter, this, &MainWindow::OnEventMouseEnter);
    setUpKeyboard();
    describeForScreenReaders();

    // Describe the DVD application before the pointer has touched anything.
    OnEventMouseEnter(ui->pbtnDVD);
}

MainWindow::~MainWindow() = default;

void MainWindow::applySettings()
{
    using ProductLayout::Key;
    // Each button shows the setting the layout places on it; the link
    // buttons the product's words or the translation's.
    const auto buttonText = [this](const QString &button) {
        if (button == QLatin1String(ProductLayout::Place::purchaseButton))
            return product.purchaseText();
        if (button == QLatin1String(ProductLayout::Place::homepageButton))
            return product.homepageText();
        const ProductLayout::Member *member = ProductLayout::member(button);
        return member ? product.value(member->name) : QString();
    };
    const auto buttonDirection = [this](const QString &button) {
        if (button == QLatin1String(ProductLayout::Place::purchaseButton))
            return product.purchaseDirection();
        if (button == QLatin1String(ProductLayout::Place::homepageButton))
            return product.homepageDirection();
        return product.textDirection();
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
        SetButtonImages(product.directory(), button, QLatin1Char('/') + normal.fileText(),
                        stateFile(PictureRole::ButtonPressed), stateFile(PictureRole::ButtonHover),
                        /*disabledName=*/QString(), /*resizeToImage=*/true,
                        /*stretchImage=*/false);
        // The offset sets a plain left alignment; the placement's after it.
        button->setTextOffset(normal.textOffset.x(), normal.textOffset.y());
        const Qt::LayoutDirection direction = buttonDirection(button->objectName());
        TextPlacement::apply(button, direction);
        button->setText(TextPlacement::shownText(buttonText(button->objectName()), direction));
    }

    // Every text of the product in the direction of the file's language.
    for (QLabel *label :
         { ui->plblProductName, ui->plblCopyright, ui->plblTitle, ui->plblDescription })
        TextPlacement::apply(label, product.textDirection());
    ui->plblProductName->setText(
            TextPlacement::shownText(product.value(Key::ProductName), product.textDirection()));
    ui->plblCopyright->setText(
            TextPlacement::shownText(product.copyright(), product.textDirection()));

    setWindowTitle(product.value(Key::Title));
}

void MainWindow::reportMissingGlyphs()
{
    // Each text the window shows, in the font of the place that shows it.
    QString missing;
    QStringList sources;
    for (const ProductLayout::Setting &setting : ProductLayout::settings()) {
        if (!setting.place)
            continue;
        QString text = product.value(setting.key);
        if (setting.key == ProductLayout::Key::Copyright)
            text = product.copyright();
        else if (setting.key == ProductLayout::Key::PurchaseText)
            text = product.purchaseText();
        else if (setting.key == ProductLayout::Key::HomepageText)
            text = product.homepageText();
        const auto *place = findChild<QWidget *>(QLatin1String(setting.place));
        const QString lacking = missingCharacters(place->font(), text);
        if (lacking.isEmpty())
            continue;
        // The translation's link words where the product gives none.
        const bool own = !product.value(setting.key).isEmpty()
                || setting.key == ProductLayout::Key::Copyright;
        sources.append(own ? setting.nameText()
                               : setting.key == ProductLayout::Key::PurchaseText
                               ? QStringLiteral("Purchase")
                               : QStringLiteral("Homepage"));
        for (const char32_t c : lacking.toStdU32String()) {
            const QString character = QString::fromStdU32String(std::u32string(1, c));
            if (!missing.contains(character))
                missing.append(character);
        }
    }
    if (sources.isEmpty())
        return;
    qCDebug(lcLauncher).noquote()
            << QStringLiteral("Missing glyphs: no face on this machine draws %1 characters of "
                              "%2 in %3, \"%4\": they show as boxes")
                       .arg(QString::number(missing.toStdU32String().size()),
                            sources.join(QLatin1String(", ")), product.configFileName(),
                            firstCharacters(missing));
}

void MainWindow::setUpKeyboard()
{
    // Focus arriving describes an application as the pointer entering does;
    // leaving changes nothing, as with the pointer.
    connect(ui->pbtnDVD, &QImageButton::eventFocusIn, this, &MainWindow::OnEventMouseEnter);
    connect(ui->pbtnVideo, &QImageButton::eventFocusIn, this, &MainWindow::OnEventMouseEnter);

    // Up and Down in the column of applications, Left and Right in the row of
    // links, and across between the two, as on a remote control.
    auto *arrows = new ArrowNavigation(this);
    arrows->addStep(ui->pbtnDVD, Qt::Key_Down, ui->pbtnVideo);
    arrows->addStep(ui->pbtnVideo, Qt::Key_Up, ui->pbtnDVD);
    arrows->addStep(ui->pbtnDVD, Qt::Key_Right, ui->pbtnOrder);
    arrows->addStep(ui->pbtnVideo, Qt::Key_Right, ui->pbtnOrder);
    arrows->addStep(ui->pbtnOrder, Qt::Key_Right, ui->pbtnHome);
    arrows->addStep(ui->pbtnHome, Qt::Key_Left, ui->pbtnOrder);
    arrows->addStep(ui->pbtnOrder, Qt::Key_Left, ui->pbtnDVD);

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
    const QWidget *buttons[] = { ui->pbtnDVD, ui->pbtnVideo, ui->pbtnOrder, ui->pbtnHome };
    if (std::find(std::begin(buttons), std::end(buttons), focusWidget()) == std::end(buttons)) {
        if (next)
            ui->pbtnDVD->setFocus(Qt::TabFocusReason);
        else
            ui->pbtnHome->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

void MainWindow::describeForScreenReaders()
{
    // Set even when the text is there, so that an "&" in a name is read as
    // it is shown. A button without a name still says which one it is.
    const auto describe = [this](QImageButton *button, const QString &unnamed) {
        const ProductLayout::Member &member = *ProductLayout::member(button->objectName());
        const QString name = product.value(member.name);
        button->setAccessibleName(name.isEmpty() ? unnamed : name);
        button->setAccessibleDescription(spokenDescription(product.value(member.featureName),
                                                           product.value(member.description)));
    };
    describe(ui->pbtnDVD, tr("First application"));
    describe(ui->pbtnVideo, tr("Second application"));
}

QImage MainWindow::loadImage(QString name, QRect &rect)
{
    QImage image = loadScreenImage(product.directory() + name, devicePixelRatioF());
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
    startMember(product.value(ProductLayout::Key::DVDName));
}

void MainWindow::OnVideo()
{
    startMember(product.value(ProductLayout::Key::VideoName));
}

void MainWindow::startMember(const QString &name)
{
    // A member application is the bundle named after it, beside the program.
    if (name.isEmpty())
        return;
    openTarget(product.memberBundle(name), name);
}

void MainWindow::openTarget(const QString &target, const QString &name)
{
    // The desktop hears of the start first, and the opener carries what it
    // was told to the started program; a browser that opens a page too.
    runSystemOpen(target, launchFeedback->announce(name));
}

void MainWindow::OnHomePage()
{
    const QString address = product.value(ProductLayout::Key::HomePage);
    if (address.isEmpty())
        return;
    openTarget(address, product.homepageText());
}

void MainWindow::OnOrderPage()
{
    if (product.orderAddress().isEmpty())
        return;
    openTarget(product.orderAddress(), product.purchaseText());
}

void MainWindow::OnEventMouseEnter(QImageButton *button)
{
    const ProductLayout::Member *member = ProductLayout::member(button->objectName());
    if (!member)
        return;
    const Qt::LayoutDirection direction = product.textDirection();
    ui->plblTitle->setText(TextPlacement::shownText(product.value(member->featureName), direction));
    QString description = product.value(member->description);
    insertNLine(description, ui->plblDescription->font(), ui->plblDescription->geometry().width());
    ui->plblDescription->setText(TextPlacement::shownText(description, direction));
}

void MainWindow::insertNLine(QString &text, QFont font, int width)
{
    insertLineBreaks(text, font, width);
}
