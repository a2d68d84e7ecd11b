#ifndef XMLSAVEJOURNAL_P_H
#define XMLSAVEJOURNAL_P_H

// Private helpers of XmlPartner: the journal that makes an in-place save
// survive a cut inside its writes. Not part of the library's interface.
//
// Before an in-place save overwrites the start of a file, it appends the new
// document after the old one as an XML comment (which XML allows after the
// root element) and flushes it to disk: the journal, with the document's
// length and SHA-256. Once the journal is whole on disk, the save overwrites
// the start and then cuts the file to the new document. A file that a cut
// left in between is recovered on loading: a whole journal gives the new
// document, a journal cut short gives what stands before it, the untouched
// old document.

#include <QByteArray>

namespace XmlSettingsIo {

// The journal of document, in the encoding whose white space is unit (" ",
// or a UTF-16 space in either byte order): ASCII characters only.
QByteArray saveJournal(const QByteArray &document, const QByteArray &unit);

// True when the last bytes of a file (any number, say the last 4 KiB) end
// as a whole journal does: the file is worth reading whole for recovery.
bool endsLikeJournal(const QByteArray &tail);

enum class Recovered {
    Nothing, // no journal
    NewDocument, // a whole journal: the document it holds
    OldDocument, // a journal cut short: the document before it
};

// What an in-place save that was cut short left in fileBytes; document gets
// the document to load for NewDocument and OldDocument. OldDocument is meant
// only for a file that does not parse as it is.
Recovered recoverInterruptedSave(const QByteArray &fileBytes, QByteArray &document);

} // namespace XmlSettingsIo

#endif // XMLSAVEJOURNAL_P_H
