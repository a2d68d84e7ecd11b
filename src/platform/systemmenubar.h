#ifndef SYSTEMMENUBAR_H
#define SYSTEMMENUBAR_H

class QMenuBar;

// Puts the window's menu bar where the platform keeps menu bars. Where there
// is a system-wide menu bar it goes there; elsewhere it is hidden, so that it
// takes no room inside the window and the form's coordinates stay window
// coordinates.
void keepMenuBarOutOfWindow(QMenuBar *menuBar);

#endif // SYSTEMMENUBAR_H
