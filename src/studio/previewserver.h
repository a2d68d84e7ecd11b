#ifndef PREVIEWSERVER_H
#define PREVIEWSERVER_H

#include "windowpreview.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

// One scale and language of a watched preview, kept running so that a
// change costs no program start: it reads requests from standard input and
// answers each on standard output, one line each, until its input ends.
//
// First it answers "ready" and the product languages it looks for, most
// wanted first ("ready de en"). A request names the states to draw again,
// separated by spaces ("hover-dvd focus-dvd"); it writes them into the
// output folder, at scale 1 with the contact sheet made again from every
// state's latest picture, and answers "done" and the names of the pictures
// it wrote (those that changed), or "error", the names of the pictures it
// wrote, a tab and why it could not write the others. A picture it could not
// write is never taken as current: the next request that names its state
// writes it.
class PreviewServer
{
public:
    // The option that makes this program one, followed by the scale ("1" or
    // "2"), the output folder and the product folder.
    static constexpr char option[] = "--preview-serve";

    PreviewServer(const QString &output, const QString &product, bool scaleTwo);

    // Returns the program's exit status.
    int serve();

    // The answer to one request line.
    QString answer(const QString &request);

    // Draws the states named and writes those that look different from
    // what was last written (and then at scale 1 the contact sheet), naming
    // them in written; false with the pictures not written and the reason
    // on error when a file cannot be written.
    bool draw(const QStringList &names, QStringList *written, QString *error);

private:
    // Those of drawn that look different from their latest picture, or whose
    // file is gone.
    QList<WindowPreview::State> changedStates(const QList<WindowPreview::State> &drawn) const;
    // Writes each of states, each written one becoming the latest; names the
    // others in unwritten with the first reason in error.
    void write(const QList<WindowPreview::State> &states, QStringList *written,
               QStringList *unwritten, QString *error);

    QString outputDirectory;
    QString productDirectory;
    bool doubleScale;
    // The environment's, as the launcher reads them: they choose the
    // product's language file.
    QStringList uiLanguages;
    QHash<QString, QImage> latest; // every state's picture as last written, by name
    bool sheetCurrent = false;
};

#endif // PREVIEWSERVER_H
