#include "previewserver.h"

#include "previewenvironment.h"
#include "productlayout.h"
#include "screenimage.h"
#include "userlanguages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include <malloc.h>
#include <poll.h>
#include <unistd.h>

PreviewServer::PreviewServer(const QString &product, bool scaleTwo)
    : productDirectory(product), doubleScale(scaleTwo)
{
    // Two beside the drawing and the contact sheet: measured, the pictures
    // of every language reach their files sooner than with one, where the
    // programs of other faces take a core too.
    writers.setMaxThreadCount(2);
}

PreviewServer::~PreviewServer() = default;

namespace {

// The pause after which no more requests of a change come.
constexpr int idleMs = 300;

// Whether standard input has something to read within ms.
bool inputWithin(int ms)
{
    pollfd input = { STDIN_FILENO, POLLIN, 0 };
    return ::poll(&input, 1, ms) != 0;
}

} // namespace

int PreviewServer::serve()
{
    // Ctrl+C in a terminal reaches the whole process group: the watch that
    // started this one ends it by closing its input, never in the middle of
    // a picture.
    std::signal(SIGINT, SIG_IGN);

    // The pictures of a drawing (some 5 MB each at scale 2) are taken from
    // and given back to the heap, not mapped and unmapped one by one, and
    // the heap is not shrunk after every drawing, only when a change is
    // drawn (below): memory the system gives again is faulted in page by
    // page, which cost more than the drawing itself.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::cout << answer(QString::fromStdString(line)).toStdString() << std::endl;
        // Once no request follows at once, the windows, pictures and
        // encoders of the drawings are gone until the next change: their
        // memory goes back to the system, which the allocator would
        // otherwise keep for this program (a pool per thread that wrote a
        // picture). Not between the requests of one change: each drawing
        // would fault all of it in again.
        if (std::cin.rdbuf()->in_avail() <= 0 && !inputWithin(idleMs))
            ::malloc_trim(0);
    }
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

// A 64-bit hash of a picture's pixels at the speed memory is read (four
// independent lanes of multiply and rotate), where qHashBits takes some
// 40 ms for the pictures of one drawing at scale 2.
quint64 pixelHash(const uchar *data, size_t size, quint64 mask)
{
    constexpr quint64 prime1 = 0x9e3779b185ebca87ULL;
    constexpr quint64 prime2 = 0xc2b2ae3d27d4eb4fULL;
    const auto rotated = [](quint64 value, int bits) {
        return (value << bits) | (value >> (64 - bits));
    };
    quint64 lanes[4] = { prime1 + prime2, prime2, 0, 0 - prime1 };
    size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            quint64 word = 0;
            std::memcpy(&word, data + at + 8 * size_t(lane), 8);
            lanes[lane] = rotated(lanes[lane] + (word & mask) * prime2, 31) * prime1;
        }
    }
    quint64 hash = rotated(lanes[0], 1) + rotated(lanes[1], 7) + rotated(lanes[2], 12)
            + rotated(lanes[3], 18) + size;
    for (; at < size; ++at)
        hash = rotated(hash ^ ((data[at] & (mask >> (8 * (at % 8)))) * prime1), 11) * prime2;
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    return hash;
}

// One picture encoded and written while the next is drawn.
struct PendingWrite
{
    WindowPreview::State state;
    QByteArray digest;
    bool written = false;
    QString reason; // why it could not be
};

} // namespace

QString PreviewServer::request(const QString &language, const QString &output,
                               const QStringList &states)
{
    return language + QLatin1Char('\t') + QString::fromLatin1(QUrl::toPercentEncoding(output))
            + QLatin1Char('\t') + states.join(QLatin1Char(' '));
}

QString PreviewServer::answer(const QString &request)
{
    const QStringList fields = request.split(QLatin1Char('\t'));
    if (fields.size() != 3)
        return QStringLiteral("error \tnot a request: ") + request;
    const QString output = QUrl::fromPercentEncoding(fields.at(1).toLatin1());
    QStringList written;
    QString error;
    const bool drawn =
            draw(fields.at(0), output, fields.at(2).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                 &written, &error);
    QStringList read = { QLatin1String("file=") + settingsFileRead };
    if (doubleScale)
        read.append(QLatin1String("plain=") + plainPicturesRead.join(QLatin1Char(',')));
    if (!drawn)
        return QLatin1String("error ") + (read + written).join(QLatin1Char(' ')) + QLatin1Char('\t')
                + error;
    return (QStringList { QStringLiteral("done") } + read + written).join(QLatin1Char(' '));
}

void PreviewServer::useLanguage(const QString &chosen)
{
    if (languageChosen && chosen == language)
        return;
    language = chosen;
    languageChosen = true;
    uiLanguages = previewUiLanguages(language);
    // The locale its program would start in; the layout direction follows
    // the translation, as the toolkit sets it when one is installed or
    // removed.
    QLocale::setDefault(language.isEmpty() ? QLocale::system() : QLocale(language));
    translator.reset();
    auto next = std::make_unique<QTranslator>();
    if (installTranslation(*next, uiLanguages))
        translator = std::move(next);
}

QByteArray PreviewServer::digest(const QImage &picture)
{
    // Kept instead of the picture: a drawing program serves many previews,
    // and the pictures of one at scale 2 alone take some 46 MB.
    QByteArray text = QByteArray::number(picture.width()) + 'x'
            + QByteArray::number(picture.height()) + '@'
            + QByteArray::number(picture.devicePixelRatio()) + ' '
            + QByteArray::number(int(picture.format())) + ' ';
    // The byte RGB32 leaves unused is anything: pictures that look the same
    // compare equal whatever it holds, as QImage compares them.
    const quint64 mask = picture.format() == QImage::Format_RGB32 ? 0x00ffffff00ffffffULL : ~0ULL;
    return text
            + QByteArray::number(
                    pixelHash(picture.constBits(), size_t(picture.sizeInBytes()), mask), 16);
}

QStringList PreviewServer::plainPicturesShown(const Product &product)
{
    QStringList plain;
    for (const ProductLayout::Picture &picture : ProductLayout::pictures()) {
        // As the window just had it, from the pictures kept decoded: a sharp
        // picture carries its scale, a plain one (or none) does not.
        const QImage shown =
                loadScreenImage(product.directory() + QLatin1Char('/') + picture.fileText(), 2.0);
        if (shown.devicePixelRatio() < 2.0)
            plain.append(picture.fileText());
    }
    return plain;
}

bool PreviewServer::draw(const QString &chosenLanguage, const QString &output,
                         const QStringList &names, QStringList *written, QString *error)
{
    written->clear();
    error->clear();
    useLanguage(chosenLanguage);
    // Made again when it went away, as a fresh preview makes it.
    QDir().mkpath(output);
    // Read once: every state shows the same settings, even when a save
    // lands in the middle of the drawing.
    const Product product = Product::read(productDirectory, uiLanguages);
    settingsFileRead = product.configFileName();
    Written &kept = outputs[output];
    const QString suffix = doubleScale ? QStringLiteral("@2x") : QString();

    // Each picture that looks different from the one last written (or whose
    // file is gone) is encoded and written on a thread of its own while the
    // next state is drawn; the start window first: it is the picture a maker
    // has open.
    QList<std::shared_ptr<PendingWrite>> writes;
    QList<WindowPreview::State> drawn;
    for (const QString &name : WindowPreview::stateNames()) {
        if (!names.contains(name))
            continue;
        for (const WindowPreview::State &state : WindowPreview::render(product, { name })) {
            drawn.append(state);
            auto pending = std::make_shared<PendingWrite>();
            pending->state = state;
            pending->digest = digest(state.picture);
            const auto latest = kept.latest.constFind(state.name);
            if (latest != kept.latest.cend() && latest.value() == pending->digest
                && QFileInfo::exists(output + QLatin1Char('/') + state.name + suffix
                                     + QLatin1String(".png")))
                continue;
            writes.append(pending);
            writers.start([pending, output, suffix] {
                pending->written =
                        WindowPreview::write({ pending->state }, output, suffix, &pending->reason);
            });
        }
    }
    if (doubleScale)
        plainPicturesRead = plainPicturesShown(product);

    // The contact sheet of every state, those not asked for drawn now too,
    // encoded here while the states are: it is the largest picture by far.
    const QString sheetName = QStringLiteral("contact-sheet");
    const bool drawSheet = !doubleScale
            && (!writes.isEmpty() || !kept.sheetCurrent
                || !QFileInfo::exists(output + QLatin1Char('/') + sheetName
                                      + QLatin1String(".png")));
    QString sheetError;
    if (drawSheet) {
        QStringList missing = WindowPreview::stateNames();
        for (const WindowPreview::State &state : std::as_const(drawn))
            missing.removeAll(state.name);
        if (!missing.isEmpty())
            drawn += WindowPreview::render(product, missing);
        QList<WindowPreview::State> states;
        for (const QString &name : WindowPreview::stateNames()) {
            for (const WindowPreview::State &state : std::as_const(drawn)) {
                if (state.name == name)
                    states.append(state);
            }
        }
        kept.sheetCurrent =
                WindowPreview::write({ { sheetName, WindowPreview::contactSheet(states) } }, output,
                                     QString(), &sheetError);
    }
    writers.waitForDone();

    QStringList unwritten;
    for (const std::shared_ptr<PendingWrite> &pending : std::as_const(writes)) {
        const QString &name = pending->state.name;
        if (pending->written) {
            kept.latest.insert(name, pending->digest);
            written->append(name);
        } else {
            // Drawn again and written at the next request that names it.
            kept.latest.remove(name);
            const QString file = name + suffix + QLatin1String(".png");
            unwritten.append(file);
            if (error->isEmpty())
                *error = reasonOnly(pending->reason, file);
        }
    }
    if (drawSheet) {
        if (kept.sheetCurrent) {
            written->append(sheetName);
        } else {
            unwritten.append(sheetName + QLatin1String(".png"));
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
                     .arg(unwrittenNames, QDir::toNativeSeparators(output), *error);
    return false;
}
