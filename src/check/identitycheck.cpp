#include "identitycheck.h"

#include "checkreport.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// A real identity holds a few kilobytes.
constexpr qint64 sizeLimit = qint64(1) << 20;

// One value of the file and where its text starts.
struct Value
{
    QString text;
    qint64 line = 0;
    qint64 column = 0;
    bool present = false;
};

QString simplified(const QString &text)
{
    return text.simplified();
}

bool matches(const QString &pattern, const QString &text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// Why AppStream refuses a component id (its validator's errors and
// warnings), or empty.
QString refusedId(const QString &id)
{
    if (!matches(QStringLiteral("[A-Za-z0-9_.-]+"), id))
        return QStringLiteral("holds characters other than ASCII letters, digits, '.', '_' and "
                              "'-'");
    const QStringList parts = id.split(QLatin1Char('.'));
    if (parts.size() < 3)
        return QStringLiteral("is no reverse domain name of three or more parts (such as "
                              "com.example.studio)");
    if (parts.contains(QString()))
        return QStringLiteral("has an empty part");
    if (parts.at(0) != parts.at(0).toLower() || parts.at(1) != parts.at(1).toLower())
        return QStringLiteral("has upper-case letters in its domain");
    return QString();
}

// What AppStream only advises against in an id.
QString discouragedId(const QString &id)
{
    if (id.contains(QLatin1Char('-')))
        return QStringLiteral("has a '-', which some desktop services do not take in a name: "
                              "'_' serves everywhere");
    for (const QString &part : id.split(QLatin1Char('.'))) {
        if (!part.isEmpty() && part.at(0).isDigit())
            return QStringLiteral("has a part that starts with a digit (\"%1\")").arg(part);
    }
    if (id != id.toLower())
        return QStringLiteral("has upper-case letters");
    return QString();
}

const QString relation = QStringLiteral("[a-z0-9][a-z0-9.+-]+( ?\\([<>=]+ ?[A-Za-z0-9.+~:-]+\\))?");
const QString versionForm = QStringLiteral("[0-9][A-Za-z0-9.+~]*");

class Reader
{
public:
    explicit Reader(CheckReport &target) : report(target), problemsBefore(target.problemCount()) { }

    // Reads the document; false after a problem that stops the rest.
    bool read(const QByteArray &bytes)
    {
        QXmlStreamReader xml(bytes);
        if (!xml.readNextStartElement()) {
            malformed(xml);
            return false;
        }
        rootLine = xml.lineNumber();
        rootColumn = xml.columnNumber() + 1;
        if (xml.name() != QLatin1String("identity")) {
            report.problem(CheckCode::IdentityMalformed,
                           QStringLiteral("%1: the root element is <%2>, not <identity>")
                                   .arg(IdentityCheck::fileName(), xml.name().toString()),
                           { IdentityCheck::fileName(), rootLine, rootColumn });
            return false;
        }
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            if (name == QLatin1String("changelog")) {
                readChangelog(xml);
            } else if (name == QLatin1String("maintainer")) {
                maintainerEmail = valueAt(xml);
                maintainerEmail.text =
                        simplified(xml.attributes().value(QLatin1String("email")).toString());
                maintainer = valueAt(xml);
                maintainer.text = simplified(xml.readElementText());
            } else if (name == QLatin1String("depends") || name == QLatin1String("replaces")) {
                Value value = valueAt(xml);
                value.text = simplified(xml.readElementText());
                (name == QLatin1String("depends") ? depends : replaces).append(value);
            } else {
                Value value = valueAt(xml);
                value.text = simplified(xml.readElementText());
                // Of two, the first counts, as for the build.
                if (knownNames().contains(name)) {
                    if (!values.contains(name))
                        values.insert(name, value);
                } else if (!xml.hasError()) {
                    report.problem(CheckCode::IdentityFieldInvalid,
                                   QStringLiteral("<%1> is no element of an identity: the "
                                                  "package build ignores it")
                                           .arg(name),
                                   place(value));
                }
            }
            if (xml.hasError())
                break;
        }
        if (xml.hasError()) {
            malformed(xml);
            return false;
        }
        return true;
    }

    void check()
    {
        for (const char *required : { "id", "package", "version" }) {
            if (values.value(QLatin1String(required)).text.isEmpty())
                missing(QLatin1String(required), values.value(QLatin1String(required)));
        }
        if (maintainer.text.isEmpty())
            missing(QStringLiteral("maintainer"), maintainer);

        const Value id = values.value(QStringLiteral("id"));
        if (!id.text.isEmpty()) {
            const QString refused = refusedId(id.text);
            const QString discouraged = discouragedId(id.text);
            if (!refused.isEmpty())
                report.problem(CheckCode::IdentityIdRefused,
                               QStringLiteral("the id \"%1\" %2: AppStream refuses it, and "
                                              "software centres do not show the product")
                                       .arg(id.text, refused),
                               place(id));
            else if (!discouraged.isEmpty())
                report.note(CheckCode::IdentityIdDiscouraged,
                            QStringLiteral("the id \"%1\" %2").arg(id.text, discouraged),
                            place(id));
        }
        invalid(values.value(QStringLiteral("package")), QStringLiteral("[a-z0-9][a-z0-9.+-]+"),
                QStringLiteral("is no Debian package name (lower-case letters, digits, '.', '+' "
                               "and '-', two at least)"));
        invalid(values.value(QStringLiteral("command")), QStringLiteral("[a-z0-9][a-z0-9._+-]*"),
                QStringLiteral("is no command name (lower-case letters, digits, '.', '_', '+' "
                               "and '-')"));
        invalid(values.value(QStringLiteral("version")), versionForm,
                QStringLiteral("is no version of a native Debian package (a digit first; "
                               "letters, digits, '.', '+', '~')"));
        if (!maintainer.text.isEmpty())
            invalid(maintainerEmail, QStringLiteral("[^ <>@]+@[^ <>@]+"),
                    QStringLiteral("is no address for the maintainer (email=\"…\")"), true);
        for (const Value &value : depends)
            invalid(value, QStringLiteral("%1( ?\\| ?%1)*").arg(relation),
                    QStringLiteral("is no Debian package relation (such as "
                                   "\"fonts-noto-core\" or \"a | b (>= 2)\")"),
                    true);
        for (const Value &value : replaces)
            invalid(value, relation,
                    QStringLiteral("is no Debian package relation (such as "
                                   "\"old-name (<< 2~)\")"),
                    true);
        for (const Value &value : releaseVersions)
            invalid(value, versionForm, QStringLiteral("is no release version"), true);
        for (const Value &value : releaseDates) {
            if (!matches(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}"), value.text)
                || !QDate::fromString(value.text, QStringLiteral("yyyy-MM-dd")).isValid())
                report.problem(CheckCode::IdentityFieldInvalid,
                               QStringLiteral("the release date \"%1\" is no date (YYYY-MM-DD)")
                                       .arg(value.text),
                               place(value));
        }

        if (report.problemCount() == problemsBefore) {
            const QString package = values.value(QStringLiteral("package")).text;
            const QString command = values.value(QStringLiteral("command")).text;
            report.ok(CheckCode::IdentityRead,
                      QStringLiteral("%1: package %2 %3, command %4, menu entry and software "
                                     "centre id %5")
                              .arg(IdentityCheck::fileName(), package,
                                   values.value(QStringLiteral("version")).text,
                                   command.isEmpty() ? package : command, id.text),
                      { IdentityCheck::fileName(), rootLine, rootColumn });
        }
    }

private:
    static const QStringList &knownNames()
    {
        static const QStringList names { QStringLiteral("id"),         QStringLiteral("package"),
                                         QStringLiteral("command"),    QStringLiteral("version"),
                                         QStringLiteral("developer"),  QStringLiteral("license"),
                                         QStringLiteral("homepage"),   QStringLiteral("summary"),
                                         QStringLiteral("description") };
        return names;
    }

    static Value valueAt(const QXmlStreamReader &xml)
    {
        // Just after the start tag: where the value's text begins.
        return { QString(), xml.lineNumber(), xml.columnNumber() + 1, true };
    }

    ReportPlace place(const Value &value) const
    {
        return { IdentityCheck::fileName(), value.line, value.column };
    }

    void malformed(const QXmlStreamReader &xml)
    {
        report.problem(CheckCode::IdentityMalformed,
                       QStringLiteral("%1 does not read: %2 (the package cannot be made)")
                               .arg(IdentityCheck::fileName(), xml.errorString()),
                       { IdentityCheck::fileName(), xml.lineNumber(), xml.columnNumber() + 1 });
    }

    void missing(const QString &name, const Value &value)
    {
        report.problem(
                CheckCode::IdentityFieldMissing,
                QStringLiteral("<%1> is %2: the package needs it")
                        .arg(name,
                             value.present ? QStringLiteral("empty") : QStringLiteral("missing")),
                value.present ? place(value)
                              : ReportPlace { IdentityCheck::fileName(), rootLine, rootColumn });
    }

    // A problem when a value that is there has not the form.
    void invalid(const Value &value, const QString &pattern, const QString &why,
                 bool evenEmpty = false)
    {
        if (!value.present || (value.text.isEmpty() && !evenEmpty))
            return;
        if (!matches(pattern, value.text))
            report.problem(CheckCode::IdentityFieldInvalid,
                           QStringLiteral("\"%1\" %2").arg(value.text, why), place(value));
    }

    void readChangelog(QXmlStreamReader &xml)
    {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("release")) {
                xml.skipCurrentElement();
                continue;
            }
            Value version = valueAt(xml);
            version.text = simplified(xml.attributes().value(QLatin1String("version")).toString());
            Value date = valueAt(xml);
            date.text = simplified(xml.attributes().value(QLatin1String("date")).toString());
            releaseVersions.append(version);
            releaseDates.append(date);
            xml.skipCurrentElement();
        }
    }

    CheckReport &report;
    const int problemsBefore;
    qint64 rootLine = 0;
    qint64 rootColumn = 0;
    QHash<QString, Value> values;
    Value maintainer;
    Value maintainerEmail;
    QList<Value> depends;
    QList<Value> replaces;
    QList<Value> releaseVersions;
    QList<Value> releaseDates;
};

} // namespace

QString IdentityCheck::fileName()
{
    return QStringLiteral("package/identity.xml");
}

void IdentityCheck::run(const QString &productDirectory, CheckReport &report)
{
    report.beginSection(QStringLiteral("Identity"));
    const QString path = productDirectory + QLatin1Char('/') + fileName();
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || info.size() > sizeLimit || !file.open(QIODevice::ReadOnly)) {
        report.problem(CheckCode::IdentityMissing,
                       info.exists() ? QStringLiteral("%1 is no readable file of at most 1 MiB: "
                                                      "the product cannot be packaged")
                                               .arg(fileName())
                                     : QStringLiteral("%1 is missing: it names the product's "
                                                      "package, command and id, and the "
                                                      "product cannot be packaged without it")
                                               .arg(fileName()),
                       { fileName() });
        return;
    }
    Reader reader(report);
    if (reader.read(file.read(sizeLimit)))
        reader.check();
}
