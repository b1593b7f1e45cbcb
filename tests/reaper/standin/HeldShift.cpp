/*
 * Sends a fake press of left Shift on construction and the matching release on destruction, both
 * through press().
 */
#include "HeldShift.h"

#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace standin
{
HeldShift::HeldShift()
{
    press (true);
}

HeldShift::~HeldShift()
{
    press (false);
}

void HeldShift::press (bool down)
{
    auto* x = static_cast<Display*> (hostDisplay());
    XTestFakeKeyEvent (x, XKeysymToKeycode (x, XK_Shift_L), down ? True : False, CurrentTime);
    // Waits until the server has processed the event, so the key state has changed when press()
    // returns.
    XSync (x, False);
}
} // namespace standin
