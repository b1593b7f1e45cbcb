#include "PointerDriver.h"

namespace
{
constexpr int eventSpacingMs = 20;
constexpr int doubleClickPauseMs = 50;
constexpr int separatePressPauseMs = 2000; // well beyond the double-click time

// Event times only move forward, from one driver to the next too.
juce::int64 eventTime (int pauseMs)
{
    static juce::int64 last = 0;
    last = juce::jmax (last + pauseMs, juce::Time::currentTimeMillis());
    return last;
}
} // namespace

PointerDriver::PointerDriver (juce::Component& windowToUse, juce::Component& targetToUse)
    : window (windowToUse), target (targetToUse)
{
    jassert (window.getPeer() != nullptr);
}

void PointerDriver::send (juce::Point<float> at, juce::ModifierKeys modifiers)
{
    position = at;
    juce::ModifierKeys::currentModifiers = modifiers; // where the framework reads the keyboard's part
    window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                        window.getLocalPoint (&target, at), modifiers,
                                        juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, eventTime (eventSpacingMs));
}

void PointerDriver::press (juce::Point<float> at, juce::ModifierKeys modifiers)
{
    pressAfter (separatePressPauseMs, at, modifiers);
}

void PointerDriver::pressAfter (int pauseMs, juce::Point<float> at, juce::ModifierKeys modifiers)
{
    eventTime (pauseMs);
    send (at, modifiers.withoutMouseButtons());
    held = modifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    send (at, held);
}

void PointerDriver::dragTo (juce::Point<float> at)
{
    send (at, held);
}

void PointerDriver::release()
{
    held = held.withoutMouseButtons();
    send (position, held);
}

void PointerDriver::click (juce::Point<float> at)
{
    press (at);
    release();
}

void PointerDriver::doubleClick (juce::Point<float> at)
{
    click (at);
    pressAfter (doubleClickPauseMs, at, {});
    release();
}
