#include "previewenvironment.h"

#include <QLocale>

QString previewLocale(const QString &language)
{
    const QLocale locale(language);
    const QString name = locale.language() == QLocale::C ? QStringLiteral("C") : locale.name();
    return name + QLatin1String(".UTF-8");
}

QProcessEnvironment previewEnvironment(const QString &language)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (language.isEmpty())
        return environment;
    for (const char *overriding : { "LC_ALL", "LC_CTYPE", "LC_MESSAGES" })
        environment.remove(QLatin1String(overriding));
    environment.insert(QStringLiteral("LANG"), previewLocale(language));
    environment.insert(QStringLiteral("LANGUAGE"), language);
    return environment;
}
