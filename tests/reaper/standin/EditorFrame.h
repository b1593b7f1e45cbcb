#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <utility>
#include <vector>

namespace standin
{
/**
    The frame of a plug-in's editor in the stand-in host: an X11 parent window and the host's run
    loop. On Linux a JUCE plug-in treats the thread that runs this loop as its message thread
    once an editor is attached to the frame; pump() services the plug-in's file descriptors and
    timers.
*/
class EditorFrame : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
{
public:
    EditorFrame();
    ~EditorFrame();

    EditorFrame (const EditorFrame&) = delete;
    EditorFrame& operator= (const EditorFrame&) = delete;

    /** The X11 window an editor is attached to. */
    void* parentWindow() const;

    /** Runs whatever the plug-in's descriptors and timers have ready, once. */
    void pump();

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override  { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
    };

    unsigned long window = 0;
    std::vector<std::pair<Steinberg::Linux::IEventHandler*, int>> handlers;
    std::vector<Timer> timers;
};
} // namespace standin
