/*
 * Requests pictures in one language from a drawing process and keeps what the latest answer says
 * it read. Each request takes a fresh ticket; the answer comes back through the process's signals,
 * which reach every drawer connected to it, and the ticket picks out the drawer's own. The queries
 * then combine that answer with the process's scale and the files on disk.
 */
#include "previewdrawer.h"

#include "previewenvironment.h"
#include "previewprocess.h"
#include "userlanguages.h"
#include "windowpreview.h"

#include <QFileInfo>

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
                // Tickets count up from 0, so an idle drawer, at -1, ignores answers meant for
                // others.
                if (answered != ticket)
                    return;
                // Cleared before emitting, so that a slot that calls draw() at once keeps its new
                // ticket.
                ticket = -1;
                lastRead = read;
                emit drawn(written, error);
            });
    // No ticket here: all drawers on the process forget their last answer, and showsPlainPicture()
    // is true until the next.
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

QStringList PreviewDrawer::statesWithoutPicture() const
{
    const QString suffix = isDoubleScale() ? QStringLiteral("@2x.png") : QStringLiteral(".png");
    QStringList states;
    for (const QString &state : WindowPreview::stateNames()) {
        if (!QFileInfo::exists(outputDirectory + QLatin1Char('/') + state + suffix))
            states.append(state);
    }
    if (states.isEmpty() && !isDoubleScale()
        && !QFileInfo::exists(outputDirectory + QLatin1String("/contact-sheet.png")))
        states.append(QStringLiteral("start"));
    return states;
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
    // Set before the call, so that an answer given during it would still match.
    ticket = nextTicket++;
    process->draw(ticket, chosenLanguage, outputDirectory, states);
}
