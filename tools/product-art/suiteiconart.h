#pragma once

#include <QSize>

class QPainter;

// The suite's emblem: a sun rising over two waves on a blue tile.
class SuiteIconArt
{
public:
    static QSize size() { return QSize(48, 48); }
    void paint(QPainter &painter) const;
};
