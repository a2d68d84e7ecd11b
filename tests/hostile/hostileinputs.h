#ifndef HOSTILEINPUTS_H
#define HOSTILEINPUTS_H

// Inputs built to break the launcher and its settings class, generated at
// run time so that nothing large is committed.

#include <QByteArray>
#include <QString>

namespace Hostile {

// A product configuration whose settings sit inside elements nested levels
// deep.
QByteArray DeeplyNested(int levels);
// Nested entity definitions that expand exponentially ("billion laughs").
QByteArray EntityExpansion();
// An external entity naming a file (its text must never reach a value) and
// an external document type.
QByteArray ExternalEntity(const QString &secretFile);
// A well-formed configuration of about megabytes size, most of it padding.
QByteArray Huge(int megabytes);
// Every shown setting a value of about bytes characters of "&" and "<".
QByteArray LargeEscapedValues(int bytes);
QByteArray InvalidUtf8();
QByteArray UnknownEncoding();

// A small valid PNG picture.
QByteArray Png();
QByteArray PngTruncated();
QByteArray PngWrongCrc();
// A PNG whose header declares 100,000 x 100,000 pixels.
QByteArray PngHugeDimensions();
// A Windows bitmap and a text file, each named as a PNG file.
QByteArray BitmapBytes();
QByteArray TextBytes();

} // namespace Hostile

#endif // HOSTILEINPUTS_H
