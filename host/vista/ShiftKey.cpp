#include "ShiftKey.h"

// Brings in the framework's X11 declarations on Linux; other platforms ignore it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

namespace gratis
{
#if JUCE_LINUX || JUCE_BSD
// On X11 the framework's real-time modifiers refresh only the mouse buttons; its Shift state
// comes from key events to its own windows, which never see a key pressed over REAPER's panel.
// The X server's pointer state carries the keyboard modifiers of the moment.
bool isShiftHeld()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown();

    const auto& x11 = *juce::X11Symbols::getInstance();
    ::Window root, child;
    int rootX, rootY, windowX, windowY;
    unsigned int mask = 0;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto queried = x11.xQueryPointer (display, x11.xRootWindow (display, x11.xDefaultScreen (display)),
                                            &root, &child, &rootX, &rootY, &windowX, &windowY, &mask);
    return queried != False && (mask & ShiftMask) != 0;
}
#else
bool isShiftHeld()
{
    return juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown();
}
#endif
} // namespace gratis
