#pragma once

#include <QSize>

class QPainter;

// The maker's wordmark: a small wing mark and "Kestrel Lane".
class LogoArt
{
public:
    static QSize size() { return QSize(103, 27); }
    void paint(QPainter &painter) const;
};
