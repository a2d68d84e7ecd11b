#ifndef PREVIEWDRAWER_H
#define PREVIEWDRAWER_H

#include "previewprocess.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The watch's side of one scale and language of a preview: asks a drawing
// program, which it may share with the previews of other languages, to draw
// again at each change.
class PreviewDrawer : public QObject
{
    Q_OBJECT

public:
    // language: empty for the environment's.
    PreviewDrawer(const QString &language, const QString &output, PreviewProcess *process,
                  QObject *parent = nullptr);

    QString language() const { return chosenLanguage; }
    bool isDoubleScale() const;
    // The product languages its window looks for, most wanted first.
    QStringList languageCandidates() const { return candidates; }
    // The settings file its last drawing read ("ProductConfig.de.xml");
    // empty before the first.
    QString settingsFile() const { return lastRead.settingsFile; }
    // Whether its pictures may show picture's plain file ("images/logo.png"):
    // at scale 2 not when its last drawing had an "@2x" picture for it.
    bool showsPlainPicture(const QString &picture) const;
    // The states whose picture is gone from its folder (removed underneath
    // the watch); at scale 1 "start" where only the contact sheet is, which
    // a drawing there makes again.
    QStringList statesWithoutPicture() const;
    // "at scale 2 in de", for messages.
    QString description() const;

    // Answered by drawn(); one request at a time.
    void draw(const QStringList &states);

signals:
    // The pictures it wrote ("start", "contact-sheet"); error empty when
    // every one that changed was written, else naming those it could not.
    void drawn(const QStringList &written, const QString &error);
    // Its drawing program ended while it was wanted, with what it said on
    // standard error.
    void ended(const QString &errors);

private:
    QString chosenLanguage;
    QString outputDirectory;
    PreviewProcess *process;
    QStringList candidates;
    int ticket = -1; // of the request being drawn, -1 when none
    PreviewSources lastRead;
};

#endif // PREVIEWDRAWER_H
