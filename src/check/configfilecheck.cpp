#include "configfilecheck.h"

#include "checkreport.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

ConfigFileCheck::Outcome ConfigFileCheck::run(const QString &configFile, CheckReport &report)
{
    report.beginSection(QStringLiteral("Configuration file"));
    const QString name = QFileInfo(configFile).fileName();

    const QFileInfo info(configFile);
    if (!info.exists()) {
        report.problem(
                info.isSymLink()
                        ? QStringLiteral("%1 is a link to nothing: every text and address "
                                         "will be empty")
                                  .arg(name)
                        : QStringLiteral("%1 is missing: every text and address will be empty")
                                  .arg(name));
        return Outcome::Unreadable;
    }
    if (info.isDir()) {
        report.problem(QStringLiteral("%1 is a folder, not a file: every text and address "
                                      "will be empty")
                               .arg(name));
        return Outcome::Unreadable;
    }

    QFile file(configFile);
    if (!file.open(QIODevice::ReadOnly)) {
        report.problem(QStringLiteral("%1 cannot be read (%2): every text and address will be "
                                      "empty")
                               .arg(name, file.errorString()));
        return Outcome::Unreadable;
    }

    // The same parser and options as the launcher's XmlPartner, for the same
    // verdict; the settings themselves are read through XmlPartner.
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, false, &error, &line, &column)) {
        report.problem(QStringLiteral("%1 is not well-formed XML: line %2, column %3: %4 "
                                      "(settings after that point read as empty)")
                               .arg(name)
                               .arg(line)
                               .arg(column)
                               .arg(error));
        return Outcome::Read;
    }

    const QString root = document.documentElement().tagName();
    if (root != QLatin1String("config_root")) {
        report.problem(QStringLiteral("%1: the root element is <%2>, not <config_root> "
                                      "(the launcher still reads the settings below it)")
                               .arg(name, root));
        return Outcome::Read;
    }

    report.ok(
            QStringLiteral("%1 is well-formed XML with the root element <config_root>").arg(name));
    return Outcome::Read;
}
