/*
 * Reads the XML file that names a product's package and judges whether a package can be made from
 * it. The bytes go through Reader, which stores each value with its place in the document, and
 * then through validate(), which adds a problem with that place for whatever breaks a rule. A
 * document that cannot be read to its end is not validated, though what was read before the fault
 * stays. Problems are collected and not thrown, so one pass reports them together. The public
 * getters put in defaults for optional values, and validation looks at the values as written.
 */
#include "productidentity.h"

#include "packagevocabulary.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

bool matches(const QString &pattern, const QString &text)
{
    // The whole text has to match, not a part of it. anchoredPattern() also groups the pattern, so
    // an alternative inside it cannot escape the anchors.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// Why AppStream refuses a component id (its validator's errors and
// warnings), or empty.
QString refusedId(const QString &id)
{
    // The tests run from the coarse to the fine and the first that fails gives the reason.
    // "com.example" stops at the count with two parts; "com..studio" has three and stops at the
    // empty one.
    if (!matches(QStringLiteral("[A-Za-z0-9_.-]+"), id))
        return QStringLiteral("holds characters other than ASCII letters, digits, '.', '_' and "
                              "'-'");
    const QStringList parts = id.split(QLatin1Char('.'));
    if (parts.size() < 3)
        return QStringLiteral("is no reverse domain name of three or more parts (such as "
                              "com.example.studio)");
    if (parts.contains(QString()))
        return QStringLiteral("has an empty part");
    // Reads parts 0 and 1, which the count above has made sure of. Only these are refused for
    // capitals: "com.example.Studio" passes here and is merely advised against by discouragedId().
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
        // The test for an empty part is needed because validate() asks this function about refused
        // ids as well, and "com..studio" has a part without a first character.
        if (!part.isEmpty() && part.at(0).isDigit())
            return QStringLiteral("has a part that starts with a digit (\"%1\")").arg(part);
    }
    if (id != id.toLower())
        return QStringLiteral("has upper-case letters");
    return QString();
}

// A package name of at least two characters, then perhaps one version condition in parentheses,
// with or without the spaces: "old-name (<< 2~)" and "old-name(<<2~)" both match.
const QString relation = QStringLiteral("[a-z0-9][a-z0-9.+-]+( ?\\([<>=]+ ?[A-Za-z0-9.+~:-]+\\))?");
// Neither '-' nor ':' is allowed, so a version has no Debian revision and no epoch: "1.2~rc1"
// matches, "1.2-1" does not.
const QString versionForm = QStringLiteral("[0-9][A-Za-z0-9.+~]*");

} // namespace

// Reads the document into the identity's values; a fault that stops the
// reading is its one problem.
class ProductIdentity::Reader
{
public:
    // Keeps a reference and writes straight into the identity, which has to outlive the reader.
    explicit Reader(ProductIdentity &target) : identity(target) { }

    // False after a problem that stops the rest.
    bool read(const QByteArray &bytes)
    {
        QXmlStreamReader xml(bytes);
        if (!xml.readNextStartElement()) {
            malformed(xml);
            return false;
        }
        // QXmlStreamReader counts lines from 1 but columns from 0, hence the added 1 here and in
        // the other places. Elements that are missing have no place of their own and are reported
        // at this one.
        identity.root = { xml.lineNumber(), xml.columnNumber() + 1 };
        if (xml.name() != QLatin1String("identity")) {
            identity.problem(Fault::Malformed,
                             QStringLiteral("%1: the root element is <%2>, not <identity>")
                                     .arg(fileName(), xml.name().toString()),
                             identity.root);
            return false;
        }
        // Each branch has to consume its element up to the end tag. If one did not, the next call
        // would step into that element's children and take them for fields of the identity.
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            if (name == QLatin1String("changelog")) {
                readChangelog(xml);
            } else if (name == QLatin1String("maintainer")) {
                // The place and the attributes have to be taken before readElementText(), which
                // moves the reader on to the end tag. A missing email attribute gives an empty
                // text that still counts as present, so validate() can report it.
                identity.emailValue = valueAt(xml);
                identity.emailValue.text =
                        xml.attributes().value(QLatin1String("email")).toString().simplified();
                identity.maintainerValue = valueAt(xml);
                identity.maintainerValue.text = xml.readElementText().simplified();
            } else if (name == QLatin1String("description")) {
                const Place place = valueAt(xml).place;
                // The text of a second description is read too, to get past the element, and then
                // dropped.
                const QStringList paragraphs = ProductIdentity::paragraphs(xml.readElementText());
                if (!descriptionRead) {
                    identity.description = paragraphs;
                    identity.descriptionAt = place;
                }
                descriptionRead = true;
            } else if (listNames().contains(name)) {
                Value value = valueAt(xml);
                value.text = xml.readElementText().simplified();
                // The table gives a function that picks the member list, and that function is
                // called with this identity. Values keep the order of the document, and repeated
                // ones are kept.
                listNames().value(name)(identity).append(value);
            } else {
                Value value = valueAt(xml);
                value.text = xml.readElementText().simplified();
                // The position in fieldNames() is also the index into identity.values, so that
                // list and the Field enumeration must keep the same order. A name that is not
                // listed gives -1.
                const qsizetype field = fieldNames().indexOf(name);
                // Of two, the first counts.
                if (field >= 0) {
                    if (!identity.values[size_t(field)].present)
                        identity.values[size_t(field)] = value;
                } else if (!xml.hasError()) {
                    // Skipped after an error, because the element then did not read to its end and
                    // the fault is reported once, after the loop. An element with child elements
                    // ends there as well: readElementText() takes text only and raises an error on
                    // a child.
                    identity.problem(Fault::FieldInvalid,
                                     QStringLiteral("<%1> is no element of an identity: the "
                                                    "package build ignores it")
                                             .arg(name),
                                     value.place);
                }
            }
            if (xml.hasError())
                break;
        }
        // The loop also ends when readNextStartElement() itself meets a fault, which looks just
        // like the end of the root element. Only this test tells them apart.
        if (xml.hasError()) {
            malformed(xml);
            return false;
        }
        return true;
    }

    // The elements of one value each, in the order of Field.
    static QString fieldName(Field field) { return fieldNames().at(qsizetype(field)); }

private:
    using ListOf = QList<Value> &(*)(ProductIdentity &);

    // The elements of one value each, in the order of Field.
    static const QStringList &fieldNames()
    {
        static const QStringList names { QStringLiteral("id"),        QStringLiteral("package"),
                                         QStringLiteral("command"),   QStringLiteral("version"),
                                         QStringLiteral("developer"), QStringLiteral("license"),
                                         QStringLiteral("homepage"),  QStringLiteral("summary"),
                                         QStringLiteral("section") };
        return names;
    }

    // The elements that may come more than once.
    static const QHash<QString, ListOf> &listNames()
    {
        static const QHash<QString, ListOf> lists {
            { QStringLiteral("depends"),
              [](ProductIdentity &i) -> QList<Value> & { return i.dependsValues; } },
            { QStringLiteral("replaces"),
              [](ProductIdentity &i) -> QList<Value> & { return i.replacesValues; } },
            { QStringLiteral("category"),
              [](ProductIdentity &i) -> QList<Value> & { return i.categoryValues; } },
        };
        return lists;
    }

    // Call it while the reader stands on a start tag. The text is left empty for the caller to
    // fill; present is true even if it stays empty, which separates an empty element from a
    // missing one.
    static Value valueAt(const QXmlStreamReader &xml)
    {
        // Just after the start tag: where the value's text begins.
        return { QString(), { xml.lineNumber(), xml.columnNumber() + 1 }, true };
    }

    // Points to where the reader gave up, which can be well after the tag that caused it, such as
    // one that was never closed.
    void malformed(const QXmlStreamReader &xml)
    {
        identity.problem(Fault::Malformed,
                         QStringLiteral("%1 does not read: %2 (the package cannot be made)")
                                 .arg(fileName(), xml.errorString()),
                         { xml.lineNumber(), xml.columnNumber() + 1 });
    }

    void readChangelog(QXmlStreamReader &xml)
    {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("release")) {
                // Passes over the unknown element with all its children; otherwise the loop would
                // go on inside it.
                xml.skipCurrentElement();
                continue;
            }
            Value version = valueAt(xml);
            version.text = xml.attributes().value(QLatin1String("version")).toString().simplified();
            Value date = valueAt(xml);
            date.text = xml.attributes().value(QLatin1String("date")).toString().simplified();
            // Version and date are kept twice: here with their places, for validate() to check and
            // point to, and as plain text in the release list. A release lacking an attribute adds
            // an empty text, which is reported later.
            identity.releaseVersions.append(version);
            identity.releaseDates.append(date);
            Release release { version.text, date.text, {} };
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("change")) {
                    xml.skipCurrentElement();
                    continue;
                }
                const QString change = xml.readElementText().simplified();
                // Empty changes are dropped, but a release left without any change is still
                // listed.
                if (!change.isEmpty())
                    release.changes.append(change);
            }
            identity.releaseList.append(release);
        }
    }

    ProductIdentity &identity;
    // A flag of its own, because an empty first description leaves an empty list and still counts
    // as the first.
    bool descriptionRead = false;
};

QString ProductIdentity::fileName()
{
    return QStringLiteral("package/identity.xml");
}

ProductIdentity ProductIdentity::read(const QString &productDirectory)
{
    const QString path = productDirectory + QLatin1Char('/') + fileName();
    const QFileInfo info(path);
    QFile file(path);
    // The order matters: the file is opened only after it has proved to be a regular one of
    // acceptable size, so a FIFO in its place cannot block the call. A folder or a file that is
    // too large gets the first message below, a path with nothing there the second.
    if (!info.isFile() || info.size() > sizeLimit || !file.open(QIODevice::ReadOnly)) {
        ProductIdentity identity;
        identity.problem(Fault::Missing,
                         info.exists() ? QStringLiteral("%1 is no readable file of at most 1 MiB: "
                                                        "the product cannot be packaged")
                                                 .arg(fileName())
                                       : QStringLiteral("%1 is missing: it names the product's "
                                                        "package, command and id, and the "
                                                        "product cannot be packaged without it")
                                                 .arg(fileName()),
                         {});
        return identity;
    }
    // The limit applies again, so a file that has grown since its size was asked is not read
    // beyond it.
    return fromBytes(file.read(sizeLimit));
}

ProductIdentity ProductIdentity::fromBytes(const QByteArray &bytes)
{
    ProductIdentity identity;
    // A document that broke off is not validated: elements after the break would be reported as
    // missing although they may be there.
    if (Reader(identity).read(bytes))
        identity.validate();
    return identity;
}

bool ProductIdentity::isSound() const
{
    return std::none_of(found.cbegin(), found.cend(),
                        [](const Problem &problem) { return problem.counts(); });
}

QString ProductIdentity::command() const
{
    // An empty element counts like an absent one, here and in the getters below.
    return text(Field::Command).isEmpty() ? packageName() : text(Field::Command);
}

QString ProductIdentity::maintainer() const
{
    return QStringLiteral("%1 <%2>").arg(maintainerName(), maintainerEmail());
}

QString ProductIdentity::developer() const
{
    return text(Field::Developer).isEmpty() ? maintainerName() : text(Field::Developer);
}

QString ProductIdentity::license() const
{
    return text(Field::License).isEmpty() ? QStringLiteral("LicenseRef-proprietary")
                                          : text(Field::License);
}

QStringList ProductIdentity::categories() const
{
    const QStringList given = texts(categoryValues);
    // The default names both because Video is accepted in the menu only beside AudioVideo. One
    // given category replaces the pair as a whole, and an empty element counts as given.
    return given.isEmpty() ? QStringList { QStringLiteral("AudioVideo"), QStringLiteral("Video") }
                           : given;
}

QString ProductIdentity::section() const
{
    return text(Field::Section).isEmpty() ? QStringLiteral("video") : text(Field::Section);
}

bool ProductIdentity::isWebAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    // Spaces are looked for in the text itself, before QUrl has a say. The host is asked for
    // because an address such as "http:page" can have the right scheme and still name no server.
    return !text.contains(QRegularExpression(QStringLiteral("\\s"))) && url.isValid()
            && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            && !url.host().isEmpty();
}

QStringList ProductIdentity::paragraphs(const QString &text)
{
    // A paragraph ends at an empty line, which may hold blanks; a single line break is only a
    // space. "a\nb\n \nc" splits into "a\nb" and "c", and gives "a b" and "c".
    static const QRegularExpression emptyLine(QStringLiteral("\\n[ \\t\\r]*\\n"));
    QStringList paragraphs;
    for (const QString &paragraph : text.split(emptyLine)) {
        const QString words = paragraph.simplified();
        // The indentation around the text in the XML leaves pieces with no words in them.
        if (!words.isEmpty())
            paragraphs.append(words);
    }
    return paragraphs;
}

QStringList ProductIdentity::texts(const QList<Value> &list)
{
    QStringList all;
    for (const Value &value : list)
        all.append(value.text);
    return all;
}

void ProductIdentity::problem(Fault fault, const QString &text, Place place)
{
    found.append({ fault, text, place });
}

void ProductIdentity::invalid(const Value &value, const QString &pattern, const QString &why,
                              bool evenEmpty)
{
    // A missing element is no fault here. An empty one is passed over too unless evenEmpty is set:
    // for required fields validate() has reported it already, and a second problem would only
    // repeat that.
    if (!value.present || (value.text.isEmpty() && !evenEmpty))
        return;
    // Both texts go in with one arg() call, so a "%2" inside the value is not taken for the place
    // of the reason.
    if (!matches(pattern, value.text))
        problem(Fault::FieldInvalid, QStringLiteral("\"%1\" %2").arg(value.text, why), value.place);
}

// Runs once, after a complete reading. The checks are independent and none stops the next, so the
// problems come in the order of the checks, not of the document.
void ProductIdentity::validate()
{
    for (const Field required : { Field::Id, Field::Package, Field::Version }) {
        const Value &given = value(required);
        if (given.text.isEmpty())
            problem(Fault::FieldMissing,
                    QStringLiteral("<%1> is %2: the package needs it")
                            .arg(Reader::fieldName(required),
                                 given.present ? QStringLiteral("empty")
                                               : QStringLiteral("missing")),
                    given.present ? given.place : root);
    }
    // Checked apart from the loop because the maintainer is not one of the values indexed by
    // Field.
    if (maintainerValue.text.isEmpty())
        problem(Fault::FieldMissing,
                QStringLiteral("<maintainer> is %1: the package needs it")
                        .arg(maintainerValue.present ? QStringLiteral("empty")
                                                     : QStringLiteral("missing")),
                maintainerValue.present ? maintainerValue.place : root);

    const Value &idValue = value(Field::Id);
    if (!idValue.text.isEmpty()) {
        const QString refused = refusedId(idValue.text);
        // Both reasons are worked out, but one problem at most is added: advice on an id that is
        // refused anyway would be of no use.
        const QString discouraged = discouragedId(idValue.text);
        if (!refused.isEmpty())
            problem(Fault::IdRefused,
                    QStringLiteral("the id \"%1\" %2: AppStream refuses it, and software centres "
                                   "do not show the product")
                            .arg(idValue.text, refused),
                    idValue.place);
        else if (!discouraged.isEmpty())
            problem(Fault::IdDiscouraged,
                    QStringLiteral("the id \"%1\" %2").arg(idValue.text, discouraged),
                    idValue.place);
    }
    invalid(value(Field::Package), QStringLiteral("[a-z0-9][a-z0-9.+-]+"),
            QStringLiteral("is no Debian package name (lower-case letters, digits, '.', '+' and "
                           "'-', two at least)"));
    // One character is enough for a command, unlike a package name, and '_' is allowed. An absent
    // or empty command passes, since command() then gives the package name.
    invalid(value(Field::Command), QStringLiteral("[a-z0-9][a-z0-9._+-]*"),
            QStringLiteral("is no command name (lower-case letters, digits, '.', '_', '+' and "
                           "'-')"));
    invalid(value(Field::Version), versionForm,
            QStringLiteral("is no version of a native Debian package (a digit first; letters, "
                           "digits, '.', '+', '~')"));
    // Without a name the maintainer has been reported above, and the address is not looked at.
    // With one, a missing address is a fault, hence the true for evenEmpty.
    if (!maintainerValue.text.isEmpty()) {
        invalid(emailValue, QStringLiteral("[^ <>@,]+@[^ <>@,]+"),
                QStringLiteral("is no address for the maintainer (email=\"…\")"), true);
        // The field reads "Name <address>": these would split it, or make
        // an address lintian calls malformed.
        invalid(maintainerValue, QStringLiteral("[^<>,;@\\[\\]\\\\]+"),
                QStringLiteral("cannot name the maintainer: the package's Maintainer field "
                               "takes no '<', '>', ',', ';', '@', '[', ']' or '\\' in a name"));
    }
    // Written as the package's Homepage field and the software centre's
    // link: one web address, nothing after it.
    const Value &homepageValue = value(Field::Homepage);
    if (!homepageValue.text.isEmpty()) {
        if (!isWebAddress(homepageValue.text))
            problem(Fault::FieldInvalid,
                    QStringLiteral("\"%1\" is no web address (http or https, no spaces): the "
                                   "package's Homepage and the software centre's link need one")
                            .arg(homepageValue.text),
                    homepageValue.place);
    }
    // arg() fills both places of %1 with the same pattern: one relation, then any number of
    // further ones after a '|'. "fonts-noto-core | fonts-noto (>= 2)" is one value; a comma does
    // not match, so each dependency needs an element of its own.
    for (const Value &value : dependsValues)
        invalid(value, QStringLiteral("%1( ?\\| ?%1)*").arg(relation),
                QStringLiteral("is no Debian package relation (such as \"fonts-noto-core\" or "
                               "\"a | b (>= 2)\")"),
                true);
    // No alternatives here: a '|' does not match.
    for (const Value &value : replacesValues)
        invalid(value, relation,
                QStringLiteral("is no Debian package relation (such as \"old-name (<< 2~)\")"),
                true);
    for (const Value &value : releaseVersions)
        invalid(value, versionForm, QStringLiteral("is no release version"), true);
    for (const Value &value : releaseDates) {
        // The pattern fixes the shape, with two digits for month and day, and QDate checks the
        // calendar: the 30th of February has the right shape but is no day. An empty date fails
        // the pattern.
        if (!matches(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}"), value.text)
            || !QDate::fromString(value.text, QStringLiteral("yyyy-MM-dd")).isValid())
            problem(Fault::FieldInvalid,
                    QStringLiteral("the release date \"%1\" is no date (YYYY-MM-DD)")
                            .arg(value.text),
                    value.place);
    }

    const Value &sectionValue = value(Field::Section);
    // An absent section passes, as section() has a default for it. An empty element is present and
    // is reported, although section() would give the default there too.
    if (sectionValue.present && !PackageVocabulary::isDebianSection(sectionValue.text))
        problem(Fault::FieldInvalid,
                QStringLiteral("\"%1\" is no section of the Debian archive (such as video, "
                               "graphics or sound; contrib/ or non-free/ before it for those "
                               "areas)")
                        .arg(sectionValue.text),
                sectionValue.place);
    // The complete list is gathered first, so that a category may stand before the one it needs.
    const QStringList given = texts(categoryValues);
    for (const Value &value : categoryValues) {
        // An empty category is reported as well: it is no registered name.
        const QString why = PackageVocabulary::menuCategoryProblem(value.text, given);
        if (!why.isEmpty())
            problem(Fault::FieldInvalid,
                    QStringLiteral("the category \"%1\" %2").arg(value.text, why), value.place);
    }
}
