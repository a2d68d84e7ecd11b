#ifndef PREVIEWSERVER_H
#define PREVIEWSERVER_H

#include "windowpreview.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTranslator>

#include <memory>

// One scale of a watched preview, for one or more languages, kept running
// so that a change costs no program start: it reads requests from standard
// input and answers each on standard output, one line each, until its input
// ends.
//
// First it answers "ready". A request names the preview's language (empty
// for the environment's), a tab, its output folder (percent-encoded), a
// tab, and the states to draw again, separated by spaces
// ("de<TAB>/out/de<TAB>hover-dvd focus-dvd"). It draws them in that
// language, as a program started in its environment would (interface
// translation, interface languages, locale), writes them into the output
// folder, at scale 1 with the contact sheet made again from every state's
// latest picture, and answers "done", "file=" and the settings file it read
// ("file=ProductConfig.de.xml"), at scale 2 "plain=" and the pictures
// shown from their plain file, for want of an "@2x" one, separated by
// commas ("plain=images/logo.png,images/purchase_down"), and the names of
// the pictures it wrote (those that changed); or "error", the same, the
// names of the pictures it wrote, a tab and why it could not write the
// others. A picture it could not write is never taken as current: the next
// request that names its state writes it.
class PreviewServer
{
public:
    // The option that makes this program one, followed by the scale ("1" or
    // "2") and the product folder.
    static constexpr char option[] = "--preview-serve";

    PreviewServer(const QString &product, bool scaleTwo);
    ~PreviewServer();

    // Returns the program's exit status.
    int serve();

    // The answer to one request line.
    QString answer(const QString &request);
    // A request line for the preview of language into output.
    static QString request(const QString &language, const QString &output,
                           const QStringList &states);

    // Draws the states named in language (empty: the environment's) and
    // writes into output those that look different from what was last
    // written there (and then at scale 1 the contact sheet), naming them in
    // written; false with the pictures not written and the reason on error
    // when a file cannot be written.
    bool draw(const QString &language, const QString &output, const QStringList &names,
              QStringList *written, QString *error);

private:
    // What was written into one output folder.
    struct Written
    {
        QHash<QString, QByteArray> latest; // digest() of every state's picture as last written
        bool sheetCurrent = false;
    };

    // What tells a picture from another: its size, format and pixels.
    static QByteArray digest(const QImage &picture);
    // The pictures (as the layout names them) the window shows at scale 2
    // from their plain file: no "@2x" picture that decodes stands in.
    static QStringList plainPicturesShown(const Product &product);
    // Draws from here on as for a user of language.
    void useLanguage(const QString &language);

    QString productDirectory;
    bool doubleScale;
    QHash<QString, Written> outputs; // by output folder
    // The language drawn in now, and what makes it so: the interface
    // languages that choose the product's language file, and the
    // translation installed for them.
    QString language;
    bool languageChosen = false;
    QStringList uiLanguages;
    std::unique_ptr<QTranslator> translator;
    QThreadPool writers; // of the states' pictures
    QString settingsFileRead; // by the last drawing
    QStringList plainPicturesRead; // by the last drawing at scale 2
};

#endif // PREVIEWSERVER_H
