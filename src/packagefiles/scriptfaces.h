#ifndef SCRIPTFACES_H
#define SCRIPTFACES_H

#include <QString>
#include <QStringList>

// The Debian 12 packages of a face for the script of each language file the
// product ships: the window draws every text of that file, and without a
// face for its script the text shows as boxes. Latin, Greek and Cyrillic
// (and the few other scripts the faces the window was measured in have)
// need nothing more.
class ScriptFaces
{
public:
    // For the languages of the product's files ("ja", "zh_CN", "sr@latin").
    explicit ScriptFaces(const QStringList &languages);

    // Package relations, once each, in the order of the languages; the first
    // alternative is what apt installs where none is present.
    const QStringList &relations() const { return faces; }
    // The languages whose script no face is known for here.
    const QStringList &unknownLanguages() const { return unknown; }

private:
    QStringList faces;
    QStringList unknown;
};

#endif // SCRIPTFACES_H
