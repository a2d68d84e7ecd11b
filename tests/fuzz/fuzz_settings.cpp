// Bytes as a settings file, then a script of reads and writes along paths
// taken from the input, a save and the destruction of the object.
//
// Input: the file's bytes, a NUL, then one operation a line (UTF-8):
//   r<path>   c<path>@<attr>   w<path>=<value>   a<path>@<attr>=<value>
//   i<path> (typed reads)   f (Flush)
// Invariants: a file that failed to load is never written unless the script
// saves it itself; a failed save leaves the file's bytes as they were; a file
// that a save or the destructor wrote parses again.
#include "fuzzsupport.h"
#include "xmlpartner.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QString filePath;

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QByteArray();
    return file.readAll();
}

// Saves often write the bytes of the save before (the destructor's save
// always does): those were parsed already.
bool Parses(const QByteArray &bytes)
{
    static QByteArray lastParsed;
    if (!lastParsed.isNull() && bytes == lastParsed)
        return true;
    QDomDocument document;
    if (!document.setContent(bytes, false))
        return false;
    lastParsed = bytes;
    return true;
}

void RunScript(XmlPartner &partner, const QByteArray &script, bool &savedByScript)
{
    const QList<QByteArray> lines = script.split('\n');
    int count = 0;
    for (const QByteArray &line : lines) {
        if (line.isEmpty() || ++count > 64)
            continue;
        const char op = line.at(0);
        const QString rest = QString::fromUtf8(line.mid(1));
        const QString path = rest.section(QLatin1Char('='), 0, 0).section(QLatin1Char('@'), 0, 0);
        const QString attribute = rest.section(QLatin1Char('='), 0, 0).section(QLatin1Char('@'), 1);
        const QString value = rest.section(QLatin1Char('='), 1);
        QString text;
        switch (op) {
        case 'r':
            partner.ReadConfig(path, text);
            break;
        case 'c':
            partner.ReadAttr(path, attribute, text);
            break;
        case 'i': {
            int i = 0;
            unsigned u = 0;
            double d = 0;
            bool b = false;
            partner.ReadConfigInt(path, i);
            partner.ReadConfigUInt(path, u);
            partner.ReadConfigDouble(path, d);
            partner.ReadConfigBool(path, b);
            partner.ReadAttrInt(path, attribute, i);
            break;
        }
        case 'w':
            partner.WriteConfig(path, value);
            break;
        case 'a':
            partner.WriteAttr(path, attribute, value);
            break;
        case 'f': {
            const QByteArray before = ReadAll(filePath);
            const bool saved = partner.Flush();
            const QByteArray after = ReadAll(filePath);
            if (saved) {
                savedByScript = true;
                FUZZ_CHECK(Parses(after), "a save wrote a file that does not parse");
            } else {
                FUZZ_CHECK(after == before, "a failed save changed the file");
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The parse errors of every input are of no interest here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Every save flushes the file and its directory to disk: on a disk that
    // is most of the time of an execution. A folder in memory (tmpfs), where
    // flushing costs nothing, when the system has one.
    static QTemporaryDir directory(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                           ? QStringLiteral("/dev/shm/fuzz-settings-XXXXXX")
                                           : QDir::tempPath()
                                                   + QStringLiteral("/fuzz-settings-XXXXXX"));
    FUZZ_CHECK(directory.isValid(), "cannot make the working folder");
    filePath = directory.filePath(QStringLiteral("settings.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArray content = split < 0 ? input : input.left(split);
    const QByteArray script = split < 0 ? QByteArray() : input.mid(split + 1);

    QFile::remove(filePath);
    {
        QFile file(filePath);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(content) == content.size(),
                   "cannot write the input file");
    }

    bool loaded = false;
    bool savedByScript = false;
    {
        XmlPartner partner;
        loaded = partner.Initialize(filePath, QStringLiteral("config_root"), /*readOnly=*/false);
        RunScript(partner, script, savedByScript);
    } // the destructor saves a loaded document

    const QByteArray after = ReadAll(filePath);
    if (!loaded && !savedByScript)
        FUZZ_CHECK(after == content, "a file that did not load was written over");
    if (loaded)
        FUZZ_CHECK(Parses(after) || after == content,
                   "the destructor wrote a file that does not parse");
    return 0;
}
