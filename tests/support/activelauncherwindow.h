#ifndef ACTIVELAUNCHERWINDOW_H
#define ACTIVELAUNCHERWINDOW_H

#include "mainwindow.h"
#include "productfolder.h"
#include "windowparts.h"

#include <memory>

// The window on a product folder of the test's own, with the given settings
// and the sample product's pictures, shown and active so that keys and
// screen readers reach it. Its opener records the calls (the test links the
// recording stand-in, suite_add_recording_opener).
class ActiveLauncherWindow
{
public:
    // False when the folder could not be written or the window did not
    // become active.
    bool open(const ProductFolder::Settings &settings);
    void close();

    MainWindow *window() const { return shown.get(); }
    ProductFolder &product() const { return *folder; }
    // A widget of the window by the object name its form gives it; a missing
    // one ends the test program, naming it.
    template<typename T>
    T *child(const char *objectName) const
    {
        return qobject_cast<T *>(windowPart(*shown, objectName));
    }

private:
    std::unique_ptr<ProductFolder> folder;
    std::unique_ptr<MainWindow> shown;
};

#endif // ACTIVELAUNCHERWINDOW_H
