#ifndef APPSTREAMMETAINFO_H
#define APPSTREAMMETAINFO_H

#include <QString>

class ProductPackage;

// The AppStream metainfo <id>.metainfo.xml that software centres show: the
// product's names, summaries and descriptions in its languages, its maker,
// home page and releases.
namespace AppStreamMetainfo {

QString text(const ProductPackage &package);

} // namespace AppStreamMetainfo

#endif // APPSTREAMMETAINFO_H
