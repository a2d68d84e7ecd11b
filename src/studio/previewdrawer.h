#ifndef PREVIEWDRAWER_H
#define PREVIEWDRAWER_H

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// The watch's side of one PreviewServer: a run of this program at one scale
// in one language, started once and asked to draw again at each change.
class PreviewDrawer : public QObject
{
    Q_OBJECT

public:
    // language: empty for the environment's.
    PreviewDrawer(const QString &language, bool scaleTwo, const QString &output,
                  const QString &product, QObject *parent = nullptr);
    ~PreviewDrawer() override;

    void start();
    bool isRunning() const { return state != State::NotRunning; }

    QString language() const { return chosenLanguage; }
    bool isDoubleScale() const { return doubleScale; }
    // The product languages its window looks for, most wanted first.
    QStringList languageCandidates() const { return candidates; }
    // "at scale 2 in de", for messages.
    QString description() const;

    // Answered by drawn(); one request at a time.
    void draw(const QStringList &states);
    // Closes its input: it ends after the request it may be drawing.
    void endInput();
    // Ends its input and waits for it to end.
    void finish();

signals:
    // The pictures it wrote ("start", "contact-sheet"); error empty when
    // every one that changed was written, else naming those it could not.
    void drawn(const QStringList &written, const QString &error);
    // Ended while it was wanted, with what it said on standard error.
    void ended(const QString &errors);

private:
    enum class State { NotRunning, Starting, Ready, Busy, Finishing };

    void readAnswers();
    void processEnded();

    QString chosenLanguage;
    bool doubleScale;
    QString outputDirectory;
    QString productDirectory;
    QProcess process;
    State state = State::NotRunning;
    QStringList candidates;
    QByteArray errors;
    static constexpr qsizetype errorsKept = 4096;
};

#endif // PREVIEWDRAWER_H
