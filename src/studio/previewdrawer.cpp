#include "previewdrawer.h"

#include "previewenvironment.h"
#include "previewprocess.h"
#include "userlanguages.h"

namespace {

// Tell the answers of one program's previews apart.
int nextTicket = 0;

} // namespace

PreviewDrawer::PreviewDrawer(const QString &language, const QString &output,
                             PreviewProcess *drawing, QObject *parent)
    : QObject(parent),
      chosenLanguage(language),
      outputDirectory(output),
      process(drawing),
      candidates(userLanguageCandidates(previewUiLanguages(language)))
{
    connect(process, &PreviewProcess::drawn, this,
            [this](int answered, const QStringList &written, const QString &error,
                   const PreviewSources &read) {
                if (answered != ticket)
                    return;
                ticket = -1;
                lastRead = read;
                emit drawn(written, error);
            });
    connect(process, &PreviewProcess::ended, this, [this](const QString &errors) {
        ticket = -1;
        lastRead = PreviewSources();
        emit ended(errors);
    });
}

bool PreviewDrawer::showsPlainPicture(const QString &picture) const
{
    return !isDoubleScale() || !lastRead.plainPicturesKnown
            || lastRead.plainPictures.contains(picture);
}

bool PreviewDrawer::isDoubleScale() const
{
    return process->isDoubleScale();
}

QString PreviewDrawer::description() const
{
    QString text = isDoubleScale() ? QStringLiteral("at scale 2") : QStringLiteral("at scale 1");
    if (!chosenLanguage.isEmpty())
        text += QLatin1String(" in ") + chosenLanguage;
    return text;
}

void PreviewDrawer::draw(const QStringList &states)
{
    ticket = nextTicket++;
    process->draw(ticket, chosenLanguage, outputDirectory, states);
}
