/*
 * Opens one configuration file as the launcher would and turns the result into a single finding
 * and an outcome. The kind of file is looked at first, and some kinds end the check there; the
 * others go to the settings reader, whose verdict picks the finding. The outcome tells the caller
 * whether there are settings to go on with, which is not the same as being free of problems: a
 * file can have a problem and still count as read.
 */
#include "configfilecheck.h"

#include "checkreport.h"
#include "productconfiguration.h"
#include "productlayout.h"
#include "xmlpartner.h"

#include <QFileInfo>

namespace {

// The reader's message ends a sentence; the problem goes on after it.
QString withoutFullStop(QString text)
{
    // Takes off one full stop at most and leaves other texts as they are. The parameter is a copy,
    // so the caller's text does not change.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

ConfigFileCheck::Outcome ConfigFileCheck::run(const QString &configFile, CheckReport &report)
{
    report.beginSection(QStringLiteral("Configuration file"));
    // The full path is used for opening only. Findings carry the bare file name, which is also
    // what tells the main settings file from a language file below.
    const QFileInfo info(configFile);
    const QString name = info.fileName();

    // What the launcher never hands to its settings reader.
    const ProductFile file = openProductConfigurationFile(configFile);
    switch (file.kind()) {
    case ProductFile::Kind::Fifo:
    case ProductFile::Kind::Socket:
    case ProductFile::Kind::Device:
    case ProductFile::Kind::Link:
    case ProductFile::Kind::TooLarge:
        // A file that is too large has a code of its own, the other four kinds share one. What
        // follows for the user depends on the file: without the main one the texts are empty,
        // while a language file is just passed over.
        report.problem(file.kind() == ProductFile::Kind::TooLarge ? CheckCode::ConfigTooLarge
                                                                  : CheckCode::ConfigNotAFile,
                       QStringLiteral("%1 %2: %3")
                               .arg(name, file.problem(),
                                    name == ProductLayout::configFileName()
                                            ? QStringLiteral("the launcher reads none of it, "
                                                             "so every text and address will "
                                                             "be empty")
                                            : QStringLiteral("the launcher reads none of it "
                                                             "and passes it over")),
                       { name });
        // Returning here keeps these kinds away from the reader below; opening a fifo, for one,
        // can wait for a writer that never comes.
        return Outcome::Unreadable;
    default:
        break; // the settings reader's verdict says the rest
    }

    // Opened as the launcher opens it, so that the check reports the
    // launcher's own verdict on the file and never one of its own.
    XmlPartner partner;
    // The verdict is about this opening, so it is asked for only afterwards.
    partner.Initialize(configFile, ProductLayout::configRootElement(), /*readOnly=*/true);
    const XmlLoadVerdict &verdict = partner.InitializeVerdict();

    using Kind = XmlLoadVerdict::Kind;
    switch (verdict.kind) {
    case Kind::Opened:
        report.ok(CheckCode::ConfigRead, QStringLiteral("%1 is %2").arg(name, verdict.text()),
                  { name });
        return Outcome::Read;
    // A problem, yet the outcome is Read: the settings below the unexpected root still reach the
    // launcher, so checking them makes sense.
    case Kind::OtherRoot:
        report.problem(CheckCode::ConfigOtherRoot,
                       QStringLiteral("%1: %2 (the launcher still reads the settings below it)")
                               .arg(name, verdict.text()),
                       { name });
        return Outcome::Read;
    case Kind::ParseError:
        // A language file that does not parse is passed over whole: one
        // problem, and none of its settings.
        if (name != ProductLayout::configFileName()) {
            // The sentence goes on after the verdict, hence the full stop taken off: "broken."
            // becomes "a.xml is broken: the launcher passes it over".
            report.problem(CheckCode::ConfigParseError,
                           QStringLiteral("%1 is %2: the launcher passes it over, and users of "
                                          "%3 get %4 instead")
                                   .arg(name, withoutFullStop(verdict.text()),
                                        ProductLayout::configFileLanguage(name),
                                        ProductLayout::configFileName()),
                           { name, verdict.line, verdict.column });
            return Outcome::Unreadable;
        }
        // In the main file the settings before the error still count, so the outcome is Read,
        // unlike for a language file with the same error.
        report.problem(CheckCode::ConfigParseError,
                       QStringLiteral("%1 is %2 (settings after that point read as empty)")
                               .arg(name, verdict.text()),
                       { name, verdict.line, verdict.column });
        return Outcome::Read;
    // Here nothing of the file is used, not even what stands before the place named, so the
    // outcome is Unreadable where a parse error in the main file gives Read.
    case Kind::NestedTooDeep:
        report.problem(CheckCode::ConfigNestedTooDeep,
                       QStringLiteral("%1 is %2: the launcher reads none of its settings, so "
                                      "every text and address will be empty")
                               .arg(name, verdict.text()),
                       { name, verdict.line, verdict.column });
        return Outcome::Unreadable;
    case Kind::Missing:
        // QFileInfo tells a link as such even if its target does not exist, which separates a
        // dangling link from a file that is not there at all.
        report.problem(
                CheckCode::ConfigMissing,
                info.isSymLink()
                        ? QStringLiteral("%1 is a link to nothing: every text and address "
                                         "will be empty")
                                  .arg(name)
                        : QStringLiteral("%1 is missing: every text and address will be empty")
                                  .arg(name),
                { name });
        return Outcome::Unreadable;
    case Kind::NotReadable:
        // Code and text ask the same question, so that they agree. A folder shares its code with
        // the special files turned away above.
        report.problem(info.isDir() ? CheckCode::ConfigNotAFile : CheckCode::ConfigUnreadable,
                       info.isDir() ? QStringLiteral("%1 is a folder, not a file: every text and "
                                                     "address will be empty")
                                              .arg(name)
                                    : QStringLiteral("%1 %2: every text and address will be empty")
                                              .arg(name, verdict.text()),
                       { name });
        return Outcome::Unreadable;
    // Named one by one without a default, so that a compiler that warns about unhandled values can
    // point out a kind added later.
    case Kind::NotInitialized:
    case Kind::Created:
    case Kind::NotCreated:
        break; // not what a read-only opening gives
    }
    // Reached only through the break above; it makes sure that even an unexpected verdict leaves a
    // problem in the report and not silence.
    report.problem(CheckCode::ConfigUnreadable, QStringLiteral("%1: %2").arg(name, verdict.text()),
                   { name });
    return Outcome::Unreadable;
}
