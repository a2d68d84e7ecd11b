#ifndef XMLLOADVERDICT_H
#define XMLLOADVERDICT_H

#include <QString>

// What XmlPartner::Initialize made of its file, in one verdict that a person
// can read: every tool that reports on a settings file says what the reader
// itself found, instead of judging the file again in its own way.
struct XmlLoadVerdict
{
    enum class Kind {
        NotInitialized, // no Initialize yet
        Opened, // parsed, with the expected root element
        Created, // there was no file: it was created holding an empty root element
        Missing, // no file, and none was created (read-only)
        NotReadable, // there, but it does not open for reading
        NotCreated, // no file, and creating one failed
        ParseError, // not well-formed: line, column and the parser's message
        NestedTooDeep, // elements nested deeper than the reader accepts: line and column
        OtherRoot, // well-formed, but the root element has another name
    };

    Kind kind = Kind::NotInitialized;
    qint64 line = 0;
    qint64 column = 0;
    // The parser's message, the file error, or why the file was not created.
    QString message;
    QString expectedRoot;
    QString foundRoot;

    // True when the settings were read or created.
    bool isLoaded() const { return kind == Kind::Opened || kind == Kind::Created; }
    // One line, without the file's name: "not well-formed XML: line 3,
    // column 10: Opening and ending tag mismatch."
    QString text() const;
};

#endif // XMLLOADVERDICT_H
