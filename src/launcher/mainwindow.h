#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "ui_mainwindow.h"

#include <QImage>
#include <QMainWindow>
#include <QString>

#include <memory>

class QImageButton;
class XmlPartner;

// The start window: built from a product folder's ProductConfig.xml and
// images; hovering an application button describes it, clicking starts it.
class MainWindow : public QMainWindow, public Ui_MainWindow
{
    Q_OBJECT

public:
    // The product beside the program.
    explicit MainWindow(QWidget *parent = nullptr);
    // The product in productDirectory: its ProductConfig.xml, images/ and
    // member bundles.
    explicit MainWindow(const QString &productDirectory, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The words on the two link buttons in the installed translation, shown
    // unless the product sets its own.
    static QString defaultPurchaseText();
    static QString defaultHomepageText();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void OnDVD();
    void OnVideo();
    void OnHomePage();
    void OnOrderPage();
    void OnEventMouseEnter(QImageButton *);

private:
    void initUiImages();
    void startMember(const QString &name);
    QImage loadImage(QString name, QRect &rect);
    void insertNLine(QString &text, QFont font, int width);

    QString applicationDirectory;
    QString homePageAddress;
    QString orderAddress;
    QString copyrightText;
    QString productName;
    QString dvdName;
    QString videoName;
    QString dvdFeatureName;
    QString dvdDescription;
    QString videoFeatureName;
    QString videoDescription;
    std::unique_ptr<XmlPartner> configuration;
};

#endif // MAINWINDOW_H
