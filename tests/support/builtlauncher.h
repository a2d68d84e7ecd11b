#ifndef BUILTLAUNCHER_H
#define BUILTLAUNCHER_H

#include <QByteArray>
#include <QString>

// The built launcher in a product folder of a test's own, for tests that run
// the real program on their own product: it looks for the product beside
// itself.

// Copies the program, its opener, the translations and the sample's pictures
// from the build's application directory into appDir (made when missing);
// the test writes the settings and bundles it needs. False when a file
// cannot be copied.
bool copyBuiltLauncher(const QString &appDir);

// The build's application directory: the programs and the sample product.
QString builtApplicationDirectory();

// Writes content to path, making its folder; executable by everyone when
// asked. False when it cannot be written.
bool writeTestFile(const QString &path, const QByteArray &content, bool executable = false);

#endif // BUILTLAUNCHER_H
