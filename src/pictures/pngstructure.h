#ifndef PNGSTRUCTURE_H
#define PNGSTRUCTURE_H

#include <QString>

// Walks the chunks of a PNG file against the file's own size before any
// decoder sees it: the signature, each chunk's declared length within the
// bytes that are left, letters as chunk type, the header chunk first and the
// end chunk present. Reads only the signature and the chunk headers; the
// contents and their checksums are left to the decoder. A file whose
// structure is impossible costs a decoder far more than its size (a few
// dozen bytes declaring a 1 GiB text chunk keep one busy for seconds).
//
// Returns an empty string for a sound structure, otherwise what is wrong, in
// words for the picture's maker ("a 57-byte file declares a 1 GiB text
// chunk"). Reads with pread, so the descriptor's offset is left as it was.
QString pngStructureFault(int descriptor, qint64 fileSize);

// The 8 bytes every PNG file starts with.
bool hasPngSignature(const QByteArray &head);

#endif // PNGSTRUCTURE_H
