/*
 * Keeps one process ready to redraw a product's window states on request, one line in and one line
 * out. serve() announces itself and hands each input line to answer(), which splits it into state
 * names for draw(). What draw() renders goes through changedStates(), which compares it with the
 * pictures kept in latest from earlier requests, so only changed pictures and those whose file is
 * gone are written. The reply is "done" with the names written, or "error" with the message.
 */
#include "previewserver.h"

#include "userlanguages.h"

#include <QFileInfo>
#include <QLocale>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

PreviewServer::PreviewServer(const QString &output, const QString &product, bool scaleTwo)
    : outputDirectory(output),
      productDirectory(product),
      doubleScale(scaleTwo),
      uiLanguages(QLocale::system().uiLanguages())
{
}

int PreviewServer::serve()
{
    // Ctrl+C in a terminal reaches the whole process group: the watch that
    // started this one ends it by closing its input, never in the middle of
    // a picture.
    std::signal(SIGINT, SIG_IGN);

    const QStringList languages = userLanguageCandidates(uiLanguages);
    std::cout << (QStringList { QStringLiteral("ready") } + languages)
                         .join(QLatin1Char(' '))
                         .toStdString()
              << std::endl;
    std::string line;
    // Each request is answered before the next is read, and the end of input ends the loop.
    // std::endl flushes every reply; left in the buffer, it would keep the other side waiting.
    while (std::getline(std::cin, line))
        std::cout << answer(QString::fromStdString(line)).toStdString() << std::endl;
    return 0;
}

QString PreviewServer::answer(const QString &request)
{
    QStringList written;
    QString error;
    if (!draw(request.split(QLatin1Char(' '), Qt::SkipEmptyParts), &written, &error))
        return QLatin1String("error ") + error;
    return (QStringList { QStringLiteral("done") } + written).join(QLatin1Char(' '));
}

QList<WindowPreview::State> PreviewServer::changedStates(const QList<WindowPreview::State> &drawn)
{
    const QString suffix = doubleScale ? QStringLiteral("@2x") : QString();
    QList<WindowPreview::State> changed;
    for (const WindowPreview::State &state : drawn) {
        const auto kept = latest.constFind(state.name);
        if (kept == latest.cend() || kept.value() != state.picture
            || !QFileInfo::exists(outputDirectory + QLatin1Char('/') + state.name + suffix
                                  + QLatin1String(".png")))
            changed.append(state);
        latest.insert(state.name, state.picture);
    }
    return changed;
}

bool PreviewServer::draw(const QStringList &names, QStringList *written, QString *error)
{
    written->clear();
    const QString suffix = doubleScale ? QStringLiteral("@2x") : QString();
    // The start window first, on its own: it is the picture a maker has open.
    const QString start = QStringLiteral("start");
    QStringList others = names;
    if (others.removeAll(start) > 0) {
        const QList<WindowPreview::State> changed =
                changedStates(WindowPreview::render(productDirectory, uiLanguages, { start }));
        if (!WindowPreview::write(changed, outputDirectory, suffix, error))
            return false;
        if (!changed.isEmpty())
            written->append(start);
    }
    const QList<WindowPreview::State> changed =
            changedStates(WindowPreview::render(productDirectory, uiLanguages, others));
    // Nothing differs, so the contact sheet would not either: the reply is a bare "done".
    if (changed.isEmpty() && written->isEmpty())
        return true;

    // The contact sheet from every state's latest picture, encoded beside
    // the states: it is the largest picture by far.
    QList<WindowPreview::State> sheet;
    if (!doubleScale) {
        QList<WindowPreview::State> states;
        // latest already holds this request's pictures, so the sheet joins them with older ones. A
        // state not drawn so far is left out.
        for (const QString &name : WindowPreview::stateNames()) {
            if (latest.contains(name))
                states.append({ name, latest.value(name) });
        }
        sheet.append({ QStringLiteral("contact-sheet"), WindowPreview::contactSheet(states) });
    }
    QString sheetError;
    bool sheetWritten = true;
    // The thread reports through its own sheetError and sheetWritten, which are read only after
    // join().
    std::thread sheetWriter([&] {
        sheetWritten = WindowPreview::write(sheet, outputDirectory, suffix, &sheetError);
    });
    const bool statesWritten = WindowPreview::write(changed, outputDirectory, suffix, error);
    // Joined before any return: the lambda refers to locals of this function, and destroying a
    // joinable std::thread terminates the program.
    sheetWriter.join();
    if (!statesWritten)
        return false;
    if (!sheetWritten) {
        *error = sheetError;
        return false;
    }
    for (const WindowPreview::State &state : std::as_const(changed) + sheet)
        written->append(state.name);
    return true;
}
