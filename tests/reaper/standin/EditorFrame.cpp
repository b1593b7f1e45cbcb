/*
 * Plays the host's side of a plug-in editor on Linux: it owns an X11 parent window and acts as
 * both plug frame and run loop. A plug-in registers file descriptors and timers here, and they are
 * served only while pump() is called, on the caller's thread; there is no thread behind it. The
 * window lives as long as the object.
 */
#include "EditorFrame.h"

#include "XDisplay.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>

namespace standin
{
using namespace Steinberg;

EditorFrame::EditorFrame()
{
    auto* x = static_cast<Display*> (hostDisplay());
    window = XCreateSimpleWindow (x, DefaultRootWindow (x), 0, 0, 640, 400, 0, 0, 0);
    // Waits until the server has created the window, so another connection can use its id. The
    // window is never mapped, so it stays off the screen.
    XSync (x, False);
}

EditorFrame::~EditorFrame()
{
    auto* x = static_cast<Display*> (hostDisplay());
    XDestroyWindow (x, window);
    XSync (x, False);
}

void* EditorFrame::parentWindow() const
{
    return reinterpret_cast<void*> (window);
}

void EditorFrame::pump()
{
    // Copies: a handler may register or unregister others while it runs.
    const auto ready = handlers;

    for (const auto& [handler, fd] : ready)
    {
        // A timeout of 0 only asks for waiting input and never blocks.
        pollfd descriptor { fd, POLLIN, 0 };

        if (poll (&descriptor, 1, 0) > 0)
            handler->onFDIsSet (fd);
    }

    const auto now = std::chrono::steady_clock::now();
    const auto due = timers;

    for (const auto& timer : due)
        if (timer.due <= now)
            timer.handler->onTimer();

    // The next call is counted from now, so missed intervals are not made up: a 10 ms timer served
    // 35 ms late fires once.
    for (auto& timer : timers)
        if (timer.due <= now)
            timer.due = now + timer.interval;
}

tresult PLUGIN_API EditorFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    // The requested size goes straight back to the view; the parent window keeps its own.
    return view != nullptr && newSize != nullptr ? view->onSize (newSize) : kInvalidArgument;
}

tresult PLUGIN_API EditorFrame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    handlers.emplace_back (handler, fd);
    return kResultOk;
}

tresult PLUGIN_API EditorFrame::unregisterEventHandler (Linux::IEventHandler* handler)
{
    // One handler may be registered for several descriptors; all its entries go.
    handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [handler] (const auto& h) { return h.first == handler; }),
                    handlers.end());
    return kResultOk;
}

tresult PLUGIN_API EditorFrame::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    const auto interval = std::chrono::milliseconds (milliseconds);
    timers.push_back ({ handler, interval, std::chrono::steady_clock::now() + interval });
    return kResultOk;
}

tresult PLUGIN_API EditorFrame::unregisterTimer (Linux::ITimerHandler* handler)
{
    timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const Timer& t) { return t.handler == handler; }),
                  timers.end());
    return kResultOk;
}

tresult PLUGIN_API EditorFrame::queryInterface (const TUID interfaceId, void** object)
{
    // Both interfaces derive from FUnknown, so the cast has to name one of them; always taking
    // IPlugFrame gives the object a single identity.
    if (FUnknownPrivate::iidEqual (interfaceId, FUnknown::iid) || FUnknownPrivate::iidEqual (interfaceId, IPlugFrame::iid))
        *object = static_cast<IPlugFrame*> (this);
    else if (FUnknownPrivate::iidEqual (interfaceId, Linux::IRunLoop::iid))
        *object = static_cast<Linux::IRunLoop*> (this);
    else
        *object = nullptr;

    return *object != nullptr ? kResultOk : kNoInterface;
}
} // namespace standin
