#pragma once

#include <QFont>
#include <QString>

// Breaks a feature description into lines the way the start window does, so
// the preview shows what the user will see: character widths without
// kerning, breaks before a space or full stop, and an empty line before
// every digit that is directly followed by a full stop.
class DescriptionWrapper
{
public:
    DescriptionWrapper(const QFont &font, int width);
    QString wrap(QString text) const;

private:
    QFont m_font;
    int m_width;
};
