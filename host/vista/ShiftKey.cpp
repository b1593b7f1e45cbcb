#include "ShiftKey.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
#endif

namespace gratis
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
// On X11 the framework's real-time modifiers refresh only the mouse buttons; its Shift state
// comes from key events to its own windows, which never see a key pressed over REAPER's panel.
// The X server's pointer state carries the keyboard modifiers of the moment. The query goes
// through a connection of the view's own: the framework's connection belongs to its message
// thread, which on Linux need not be the thread REAPER calls the view on.
class PointerState
{
public:
    ~PointerState()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    /** The modifier mask of the moment, or nothing without an X server. */
    std::optional<unsigned int> modifiers()
    {
        if (display == nullptr)
            display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return std::nullopt;

        ::Window root, child;
        int rootX, rootY, windowX, windowY;
        unsigned int mask = 0;

        if (! XQueryPointer (display, DefaultRootWindow (display), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask))
            return std::nullopt;

        return mask;
    }

private:
    ::Display* display = nullptr;
};
} // namespace

bool isShiftHeld()
{
    static PointerState pointer;

    if (const auto mask = pointer.modifiers())
        return (*mask & ShiftMask) != 0;

    return juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown();
}
#else
bool isShiftHeld()
{
    return juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown();
}
#endif
} // namespace gratis
