#include "previewserver.h"

#include "userlanguages.h"

#include <QDir>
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
    while (std::getline(std::cin, line))
        std::cout << answer(QString::fromStdString(line)).toStdString() << std::endl;
    return 0;
}

namespace {

// "No space left on device" of "cannot write /out/start.png: No space left
// on device": the answer names the folder once.
QString reasonOnly(const QString &error, const QString &fileName)
{
    const QString said = QLatin1String(": ");
    const QString marker = QLatin1Char('/') + fileName + said;
    const qsizetype at = error.indexOf(marker);
    return at < 0 ? error : error.mid(at + marker.size());
}

} // namespace

QString PreviewServer::answer(const QString &request)
{
    QStringList written;
    QString error;
    if (!draw(request.split(QLatin1Char(' '), Qt::SkipEmptyParts), &written, &error))
        return QLatin1String("error ") + written.join(QLatin1Char(' ')) + QLatin1Char('\t') + error;
    return (QStringList { QStringLiteral("done") } + written).join(QLatin1Char(' '));
}

QList<WindowPreview::State>
PreviewServer::changedStates(const QList<WindowPreview::State> &drawn) const
{
    const QString suffix = doubleScale ? QStringLiteral("@2x") : QString();
    QList<WindowPreview::State> changed;
    for (const WindowPreview::State &state : drawn) {
        const auto kept = latest.constFind(state.name);
        if (kept == latest.cend() || kept.value() != state.picture
            || !QFileInfo::exists(outputDirectory + QLatin1Char('/') + state.name + suffix
                                  + QLatin1String(".png")))
            changed.append(state);
    }
    return changed;
}

void PreviewServer::write(const QList<WindowPreview::State> &states, QStringList *written,
                          QStringList *unwritten, QString *error)
{
    const QString suffix = doubleScale ? QStringLiteral("@2x") : QString();
    for (const WindowPreview::State &state : states) {
        const QString file = state.name + suffix + QLatin1String(".png");
        QString reason;
        if (WindowPreview::write({ state }, outputDirectory, suffix, &reason)) {
            latest.insert(state.name, state.picture);
            written->append(state.name);
        } else {
            // Drawn again and written at the next request that names it.
            latest.remove(state.name);
            unwritten->append(file);
            if (error->isEmpty())
                *error = reasonOnly(reason, file);
        }
    }
}

bool PreviewServer::draw(const QStringList &names, QStringList *written, QString *error)
{
    written->clear();
    error->clear();
    // Made again when it went away, as a fresh preview makes it.
    QDir().mkpath(outputDirectory);
    QStringList unwritten;
    // Read once: every state shows the same settings, even when a save
    // lands in the middle of the drawing.
    const Product product = Product::read(productDirectory, uiLanguages);
    // The start window first, on its own: it is the picture a maker has open.
    const QString start = QStringLiteral("start");
    QStringList others = names;
    if (others.removeAll(start) > 0)
        write(changedStates(WindowPreview::render(product, { start })), written, &unwritten, error);
    const QList<WindowPreview::State> changed =
            changedStates(WindowPreview::render(product, others));
    if (changed.isEmpty() && written->isEmpty() && unwritten.isEmpty()
        && (doubleScale || sheetCurrent))
        return true;

    // The contact sheet from every state's newest picture, encoded beside
    // the states: it is the largest picture by far.
    QList<WindowPreview::State> sheet;
    if (!doubleScale) {
        QHash<QString, QImage> newest = latest;
        for (const WindowPreview::State &state : changed)
            newest.insert(state.name, state.picture);
        QList<WindowPreview::State> states;
        for (const QString &name : WindowPreview::stateNames()) {
            if (newest.contains(name))
                states.append({ name, newest.value(name) });
        }
        sheet.append({ QStringLiteral("contact-sheet"), WindowPreview::contactSheet(states) });
    }
    QString sheetError;
    bool sheetWritten = true;
    std::thread sheetWriter([&] {
        sheetWritten = WindowPreview::write(sheet, outputDirectory, QString(), &sheetError);
    });
    write(changed, written, &unwritten, error);
    sheetWriter.join();
    if (!doubleScale) {
        sheetCurrent = sheetWritten;
        if (sheetWritten) {
            written->append(sheet.first().name);
        } else {
            unwritten.append(sheet.first().name + QLatin1String(".png"));
            if (error->isEmpty())
                *error = reasonOnly(sheetError, unwritten.last());
        }
    }
    if (unwritten.isEmpty())
        return true;
    const QString unwrittenNames = unwritten.size() <= 3
            ? unwritten.join(QLatin1String(", "))
            : unwritten.mid(0, 2).join(QLatin1String(", "))
                    + QStringLiteral(" and %1 more").arg(unwritten.size() - 2);
    *error = QStringLiteral("cannot write %1 in %2: %3")
                     .arg(unwrittenNames, QDir::toNativeSeparators(outputDirectory), *error);
    return false;
}
