#ifndef FONTCHECK_H
#define FONTCHECK_H

#include <QString>

class CheckReport;
class WindowTextMeasure;

// Which face this machine draws each of the window's font families in, and
// a problem for each that lacks the metrics the window's layout was measured
// in: then texts that fit elsewhere may be cut off here (the text section
// measures them in the faces found). Needs a QApplication.
class FontCheck
{
public:
    static void run(const WindowTextMeasure &measure, CheckReport &report);
};

#endif // FONTCHECK_H
