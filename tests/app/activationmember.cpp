// A member application as a Qt program on Wayland: shows a window titled
// "Activation Member", and once it is on screen asks to be activated, which
// presents the activation token it was started with. Writes its process id
// to the file named by SUITE_TEST_MEMBER_ENVIRONMENT with ".pid" added, then
// its environment to the file itself, and "asked" to the file with ".asked"
// added once it has asked.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWindow>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path + QStringLiteral(".tmp"));
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size()) {
        file.close();
        QFile::remove(path);
        file.rename(path);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Read before the toolkit takes the token from the environment.
    const QString record = qEnvironmentVariable("SUITE_TEST_MEMBER_ENVIRONMENT");
    writeFile(
            record,
            QProcessEnvironment::systemEnvironment().toStringList().join(QLatin1Char('\n')).toUtf8()
                    + '\n');

    QApplication app(argc, argv);
    QLabel window(QStringLiteral("A member application"));
    window.setWindowTitle(QStringLiteral("Activation Member"));
    window.resize(300, 120);
    window.show();

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed())
            return;
        poll.stop();
        window.activateWindow();
        writeFile(record + QStringLiteral(".asked"), "asked\n");
    });
    poll.start(20);
    return app.exec();
}
