#pragma once

#include <QSize>

class QPainter;

// The window's backdrop: a calm light-blue wash with quiet panels where the
// window puts its texts and buttons. It carries no text of its own.
class BackgroundArt
{
public:
    static QSize size() { return QSize(688, 419); }
    void paint(QPainter &painter) const;

private:
    void paintBase(QPainter &painter) const;
    void paintHeader(QPainter &painter) const;
    void paintRipples(QPainter &painter) const;
    void paintWaves(QPainter &painter) const;
    void paintPanels(QPainter &painter) const;
    void paintFooter(QPainter &painter) const;
};
