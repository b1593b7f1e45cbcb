#include "XDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace standin
{
namespace
{
// Without a window manager some of the atoms a plug-in's windows ask for do not exist.
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

// Xvfb now and then turns a connection away for a moment.
Display* connect()
{
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        if (auto* display = XOpenDisplay (nullptr))
            return display;

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    throw std::runtime_error ("no X display: run under xvfb-run");
}
} // namespace

void* hostDisplay()
{
    static Display* const display = [] {
        XInitThreads();
        XSetErrorHandler (ignoreError);
        return connect();
    }();

    return display;
}
} // namespace standin
