#include "WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <initializer_list>

bool registerWindowManagerAtoms()
{
    static Display* const display = XOpenDisplay (nullptr); // open for the life of the process

    if (display == nullptr)
        return false;

    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                              "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE" })
        XInternAtom (display, name, False);

    XSync (display, False);
    return true;
}

void ignoreXErrors()
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}

namespace
{
// Before main, hence before the framework opens its own connection.
[[maybe_unused]] const bool registeredAtStart = (ignoreXErrors(), registerWindowManagerAtoms());
} // namespace
