#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "product.h"

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

class LaunchFeedback;
class QImageButton;

namespace Ui {
class MainWindow;
}

// The start window: shows a product (its settings and the pictures of its
// folder); hovering an application button describes it, clicking starts it.
// Its labels and buttons are found by the object names of the product layout
// (ProductLayout::Place).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The product beside the program, in the user's interface languages.
    explicit MainWindow(QWidget *parent = nullptr);
    // The product in productDirectory (its ProductConfig.xml, images/ and
    // member bundles) as a user with these interface languages sees it.
    explicit MainWindow(const QString &productDirectory, const QStringList &uiLanguages = {},
                        QWidget *parent = nullptr);
    explicit MainWindow(const Product &product, QWidget *parent = nullptr);
    ~MainWindow() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private slots:
    void OnDVD();
    void OnVideo();
    void OnHomePage();
    void OnOrderPage();
    void OnEventMouseEnter(QImageButton *);

private:
    void applySettings();
    // One line on standard error naming the characters no face draws.
    void reportMissingGlyphs();
    void setUpKeyboard();
    void describeForScreenReaders();
    void startMember(const QString &name);
    void openTarget(const QString &target, const QString &name);
    QImage loadImage(QString name, QRect &rect);
    void insertNLine(QString &text, QFont font, int width);

    const std::unique_ptr<Ui::MainWindow> ui;
    const Product product;
    const std::unique_ptr<LaunchFeedback> launchFeedback;
};

#endif // MAINWINDOW_H
