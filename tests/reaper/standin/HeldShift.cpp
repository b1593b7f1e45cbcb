#include "HeldShift.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>

namespace standin
{
HeldShift::HeldShift()
    : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        throw std::runtime_error ("no X display: run under xvfb-run");

    press (true);
}

HeldShift::~HeldShift()
{
    press (false);
    XCloseDisplay (static_cast<Display*> (display));
}

void HeldShift::press (bool down)
{
    auto* x = static_cast<Display*> (display);
    XTestFakeKeyEvent (x, XKeysymToKeycode (x, XK_Shift_L), down ? True : False, CurrentTime);
    XSync (x, False);
}
} // namespace standin
