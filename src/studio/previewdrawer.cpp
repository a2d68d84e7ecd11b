#include "previewdrawer.h"

#include "previewenvironment.h"
#include "previewserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <unistd.h>

PreviewDrawer::PreviewDrawer(const QString &language, bool scaleTwo, const QString &output,
                             const QString &product, QObject *parent)
    : QObject(parent),
      chosenLanguage(language),
      doubleScale(scaleTwo),
      outputDirectory(output),
      productDirectory(product)
{
    connect(&process, &QProcess::readyReadStandardOutput, this, &PreviewDrawer::readAnswers);
    connect(&process, &QProcess::readyReadStandardError, this, [this] {
        // Its last words are kept for a message should it end.
        errors = (errors + process.readAllStandardError()).right(errorsKept);
    });
    connect(&process, &QProcess::finished, this, &PreviewDrawer::processEnded);
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            processEnded();
    });
}

PreviewDrawer::~PreviewDrawer()
{
    finish();
}

void PreviewDrawer::start()
{
    process.setProcessEnvironment(previewEnvironment(chosenLanguage));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardOutput);
    // The pictures at scale 1, the start window and the contact sheet a
    // maker has open, come first where the two compete for a core.
    if (doubleScale)
        process.setChildProcessModifier([] { [[maybe_unused]] const int niceness = ::nice(5); });
    candidates.clear();
    state = State::Starting;
    process.start(QCoreApplication::applicationFilePath(),
                  { QLatin1String(PreviewServer::option),
                    doubleScale ? QStringLiteral("2") : QStringLiteral("1"), outputDirectory,
                    productDirectory });
}

QString PreviewDrawer::description() const
{
    QString text = doubleScale ? QStringLiteral("at scale 2") : QStringLiteral("at scale 1");
    if (!chosenLanguage.isEmpty())
        text += QLatin1String(" in ") + chosenLanguage;
    return text;
}

void PreviewDrawer::draw(const QStringList &states)
{
    state = State::Busy;
    process.write(states.join(QLatin1Char(' ')).toUtf8() + '\n');
}

void PreviewDrawer::endInput()
{
    if (process.state() == QProcess::NotRunning)
        return;
    state = State::Finishing;
    process.closeWriteChannel();
}

void PreviewDrawer::finish()
{
    endInput();
    if (process.state() == QProcess::NotRunning)
        return;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
}

void PreviewDrawer::readAnswers()
{
    while (process.canReadLine()) {
        const QString line = QString::fromUtf8(process.readLine()).trimmed();
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString word = line.left(space);
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        if (word == QLatin1String("ready")) {
            // A request may be waiting already.
            candidates = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (state == State::Starting)
                state = State::Ready;
        } else if (word == QLatin1String("done") && state == State::Busy) {
            state = State::Ready;
            emit drawn(rest.split(QLatin1Char(' '), Qt::SkipEmptyParts), QString());
        } else if (word == QLatin1String("error") && state == State::Busy) {
            // The pictures it wrote, a tab, why it could not write the others.
            state = State::Ready;
            const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
            emit drawn(rest.left(qMax(tab, 0)).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                       rest.mid(tab + 1));
        }
    }
}

void PreviewDrawer::processEnded()
{
    if (state == State::Finishing || state == State::NotRunning) {
        state = State::NotRunning;
        return;
    }
    state = State::NotRunning;
    errors += process.readAllStandardError();
    emit ended(QString::fromLocal8Bit(errors.right(errorsKept)).trimmed());
}
