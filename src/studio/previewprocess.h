#ifndef PREVIEWPROCESS_H
#define PREVIEWPROCESS_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// The files of the product a drawing read, where another could have been.
struct PreviewSources
{
    QString settingsFile; // "ProductConfig.de.xml"
    // At scale 2, the pictures shown from their plain file for want of an
    // "@2x" one, as the layout names them ("images/logo.png"); known only
    // when the answer named them.
    QStringList plainPictures;
    bool plainPicturesKnown = false;
};

// One PreviewServer: a run of this program at one scale, drawing the
// previews of one or more languages, one request at a time in the order
// asked. It starts at the first request, in the environment of the language
// it was made for.
class PreviewProcess : public QObject
{
    Q_OBJECT

public:
    // environmentLanguage: empty for this program's environment.
    PreviewProcess(const QString &environmentLanguage, bool scaleTwo, const QString &product,
                   QObject *parent = nullptr);
    ~PreviewProcess() override;

    bool isDoubleScale() const { return doubleScale; }
    bool isRunning() const { return state != State::NotRunning; }

    // Draws states of the preview of language into output, after what was
    // asked before; answered by drawn() with the same ticket.
    void draw(int ticket, const QString &language, const QString &output,
              const QStringList &states);
    // Closes its input: it ends after the request it may be drawing.
    void endInput();
    // Ends its input and waits for it to end.
    void finish();

signals:
    // The pictures it wrote ("start", "contact-sheet"); error empty when
    // every one that changed was written, else naming those it could not;
    // the files the drawing read.
    void drawn(int ticket, const QStringList &written, const QString &error,
               const PreviewSources &read);
    // Ended while it was wanted, with what it said on standard error; the
    // requests not answered are dropped.
    void ended(const QString &errors);

private:
    enum class State { NotRunning, Running, Finishing };
    struct Request
    {
        int ticket;
        QByteArray line;
    };

    void start();
    void sendNext();
    void readAnswers();
    void processEnded();

    QString language;
    bool doubleScale;
    QString productDirectory;
    QProcess process;
    State state = State::NotRunning;
    QList<Request> waiting;
    int sent = -1; // the ticket being drawn, -1 when none
    QByteArray errors;
    static constexpr qsizetype errorsKept = 4096;
};

#endif // PREVIEWPROCESS_H
