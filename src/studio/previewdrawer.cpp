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
                   const QString &file) {
                if (answered != ticket)
                    return;
                ticket = -1;
                readFile = file;
                emit drawn(written, error);
            });
    connect(process, &PreviewProcess::ended, this, [this](const QString &errors) {
        ticket = -1;
        readFile.clear();
        emit ended(errors);
    });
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
