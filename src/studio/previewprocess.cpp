#include "previewprocess.h"

#include "previewenvironment.h"
#include "previewserver.h"

#include <QCoreApplication>

#include <utility>

#include <unistd.h>

PreviewProcess::PreviewProcess(const QString &environmentLanguage, bool scaleTwo,
                               const QString &product, QObject *parent)
    : QObject(parent),
      language(environmentLanguage),
      doubleScale(scaleTwo),
      productDirectory(product)
{
    connect(&process, &QProcess::readyReadStandardOutput, this, &PreviewProcess::readAnswers);
    connect(&process, &QProcess::readyReadStandardError, this, [this] {
        // Its last words are kept for a message should it end.
        errors = (errors + process.readAllStandardError()).right(errorsKept);
    });
    connect(&process, &QProcess::finished, this, &PreviewProcess::processEnded);
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            processEnded();
    });
}

PreviewProcess::~PreviewProcess()
{
    finish();
}

void PreviewProcess::start()
{
    QProcessEnvironment environment = previewEnvironment(language);
    // It gives its pictures' memory back after each change and takes it
    // again at the next: taken in pages of 2 MB where the system offers
    // them (transparent huge pages on request), not of 4 KB, that costs a
    // fraction of the time. Before any tunables of the environment, which
    // then win.
    const QString hugePages = QStringLiteral("glibc.malloc.hugetlb=1");
    const QString tunables = environment.value(QStringLiteral("GLIBC_TUNABLES"));
    environment.insert(QStringLiteral("GLIBC_TUNABLES"),
                       tunables.isEmpty() ? hugePages : hugePages + QLatin1Char(':') + tunables);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardOutput);
    // The pictures at scale 1, the start window and the contact sheet a
    // maker has open, come first where the two compete for a core.
    if (doubleScale)
        process.setChildProcessModifier([] { [[maybe_unused]] const int niceness = ::nice(5); });
    errors.clear();
    state = State::Running;
    process.start(QCoreApplication::applicationFilePath(),
                  { QLatin1String(PreviewServer::option),
                    doubleScale ? QStringLiteral("2") : QStringLiteral("1"), productDirectory });
}

void PreviewProcess::draw(int ticket, const QString &previewLanguage, const QString &output,
                          const QStringList &states)
{
    waiting.append({ ticket, PreviewServer::request(previewLanguage, output, states).toUtf8() });
    if (state == State::NotRunning)
        start();
    sendNext();
}

void PreviewProcess::sendNext()
{
    // One at a time: a request for a language that has changed since it
    // was asked is answered from the product as it is then.
    if (sent >= 0 || waiting.isEmpty() || state != State::Running)
        return;
    const Request next = waiting.takeFirst();
    sent = next.ticket;
    process.write(next.line + '\n');
}

void PreviewProcess::endInput()
{
    if (process.state() == QProcess::NotRunning)
        return;
    state = State::Finishing;
    process.closeWriteChannel();
}

void PreviewProcess::finish()
{
    endInput();
    if (process.state() == QProcess::NotRunning)
        return;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
}

void PreviewProcess::readAnswers()
{
    while (process.canReadLine()) {
        const QString line = QString::fromUtf8(process.readLine()).trimmed();
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString word = line.left(space);
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        if (sent < 0 || (word != QLatin1String("done") && word != QLatin1String("error")))
            continue;
        const int ticket = std::exchange(sent, -1);
        // What it read, the pictures it wrote and, for an error, a tab and
        // why it could not write the others.
        const qsizetype tab = word == QLatin1String("error") ? rest.indexOf(QLatin1Char('\t')) : -1;
        QStringList written =
                (tab < 0 ? rest : rest.left(tab)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto takeRead = [&written](const QString &prefix, bool *found = nullptr) {
            const bool named = !written.isEmpty() && written.first().startsWith(prefix);
            if (found)
                *found = named;
            return named ? written.takeFirst().mid(prefix.size()) : QString();
        };
        PreviewSources read;
        read.settingsFile = takeRead(QStringLiteral("file="));
        if (doubleScale) {
            read.plainPictures = takeRead(QStringLiteral("plain="), &read.plainPicturesKnown)
                                         .split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
        emit drawn(ticket, written, tab < 0 ? QString() : rest.mid(tab + 1), read);
        sendNext();
    }
}

void PreviewProcess::processEnded()
{
    if (state == State::Finishing || state == State::NotRunning) {
        state = State::NotRunning;
        return;
    }
    state = State::NotRunning;
    sent = -1;
    waiting.clear();
    errors += process.readAllStandardError();
    emit ended(QString::fromLocal8Bit(errors.right(errorsKept)).trimmed());
}
