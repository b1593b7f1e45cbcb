// REAPER's mouse messages: drags and the wheel on the value box, clicks and double-clicks on
// the buttons, and a click on empty space that opens the plug-in's window.

#include "ReaperVista.h"

#include "ReaperRecords.h"
#include "ShiftKey.h"

namespace gratis
{
namespace
{
// A drag of 200 logical units covers the whole normalised range; with Shift it takes 2000.
constexpr float pixelsForFullRange = 200.0f;
constexpr float fineDivisor = 10.0f;
constexpr float wheelNotch = 120.0f;
} // namespace

std::intptr_t ReaperVista::handleMouse (int message, std::intptr_t record)
{
    const auto info = DrawInfo::read (record);

    if (! info.has_value())
        return 0;

    const juce::Point<float> point ((float) info->mouseX / scale, (float) info->mouseY / scale);
    const juce::Rectangle<float> recordBounds ((float) info->width / scale, (float) info->height / scale);
    // Until a paint has set logicalBounds, the size in the mouse record stands in for it.
    const auto bounds = ! logicalBounds.isEmpty() ? logicalBounds : recordBounds;
    auto handled = false;

    switch (message)
    {
        case reaper::mouseMove:       handled = mouseMove (point); break;
        case reaper::leftButtonDown:  handled = mouseDown (point, bounds); break;
        case reaper::leftButtonUp:    handled = mouseUp(); break;
        case reaper::leftDoubleClick: handled = doubleClick (point, bounds); break;
        case reaper::mouseWheel:      handled = wheel (point, bounds, info->wheel); break;
        default: break;
    }

    return handled ? reaper::handledRedrawNow : 0;
}

// The value is computed from the drag's anchor, not added up move by move, so rounding or clamping
// cannot accumulate. From an anchor at y 80 with value 0.5, moving up to y 60 gives 0.5 + 20 / 200
// = 0.6, or 0.51 in fine mode.
bool ReaperVista::mouseMove (juce::Point<float> point)
{
    auto* parameter = dragParameter();

    if (! dragging || parameter == nullptr)
        return false;

    const auto fine = isShiftHeld();

    // Pressing or releasing Shift starts a new anchor at the current value; otherwise the travel
    // so far would be rescaled and the value would jump.
    if (fine != dragFine)
        anchorDrag (*parameter, point.y, fine);

    const auto travel = (dragAnchorY - point.y) / ((fine ? fineDivisor : 1.0f) * pixelsForFullRange);
    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, dragAnchorValue + travel));
    return true;
}

bool ReaperVista::mouseDown (juce::Point<float> point, juce::Rectangle<float> bounds)
{
    const auto layout = computeLayout (bounds);
    auto* parameter = dragParameter();

    if (parameter != nullptr && layout.valueBox.contains (point))
    {
        // A second press without a release in between moves the anchor but does not open a second
        // change gesture, since endDrag closes just one.
        if (! dragging)
            parameter->beginChangeGesture();

        dragging = true;
        anchorDrag (*parameter, point.y, isShiftHeld());
        return true;
    }

    // Reached when the press did not start a drag. Buttons come first, and whatever hits none of
    // them opens the window, so a press is reported as handled in either case.
    const auto target = buttonAt (point, layout, describeView());

    if (target != noButton)
        buttonClicked (target);
    else
        showPluginWindow();

    return true;
}

bool ReaperVista::mouseUp()
{
    if (! dragging)
        return false;

    endDrag();
    return true;
}

bool ReaperVista::doubleClick (juce::Point<float> point, juce::Rectangle<float> bounds)
{
    const auto layout = computeLayout (bounds);
    auto* parameter = dragParameter();

    if (parameter != nullptr && layout.valueBox.contains (point))
    {
        // The press before a double-click may have begun a drag. Its gesture is closed first so
        // that the reset to the default gets a gesture of its own, not a nested one.
        endDrag();
        setWithGesture (*parameter, parameter->getDefaultValue());
        return true;
    }

    const auto target = buttonAt (point, layout, describeView());

    // Unlike a single press, a double-click on empty space is left unhandled and opens nothing.
    if (target == noButton)
        return false;

    buttonClicked (target);
    return true;
}

bool ReaperVista::wheel (juce::Point<float> point, juce::Rectangle<float> bounds, int amount)
{
    auto* parameter = dragParameter();
    // Amounts below 120 count as fractions of a notch: 60 is half a step.
    const auto notches = (float) amount / wheelNotch;

    if (parameter == nullptr || notches == 0.0f || ! computeLayout (bounds).valueBox.contains (point))
        return false;

    // The step is added in the parameter's plain units, not in the normalised ones. On a linear
    // range of -10 to 10, a value of 0 with a step of 0.1 and -2 notches becomes -0.2, which is
    // 0.49 normalised.
    const auto& range = parameter->getNormalisableRange();
    auto value = range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue()))
               + wheelStep (isShiftHeld()) * notches;
    value = range.snapToLegalValue (juce::jlimit (range.start, range.end, value));
    setWithGesture (*parameter, parameter->convertTo0to1 (value));
    return true;
}

// -1 for the bare value box acting as a button, a button's index, or noButton.
int ReaperVista::buttonAt (juce::Point<float> point, const ViewLayout& layout, const ViewSpec& description)
{
    // With a drag parameter the box belongs to dragging, so it acts as a button only when there is
    // none.
    const auto bareValueBox = ! description.squareValue && description.valueBoxIsButton && dragParameter() == nullptr;

    if (bareValueBox && layout.valueBox.contains (point))
        return -1;

    // The limit of 3 matches the size of layout.buttons, whatever count the subclass gives.
    for (int i = 0; i < std::min (description.buttonCount, 3); ++i)
        if (layout.buttons[(size_t) i].contains (point))
            return i;

    return noButton;
}

void ReaperVista::anchorDrag (juce::RangedAudioParameter& parameter, float y, bool fine)
{
    dragFine = fine;
    dragAnchorY = y;
    dragAnchorValue = parameter.getValue();
}

void ReaperVista::endDrag()
{
    if (! dragging)
        return;

    // Cleared before the parameter is looked up, so the drag ends even when there is no parameter
    // to notify.
    dragging = false;

    if (auto* parameter = dragParameter())
        parameter->endChangeGesture();
}
} // namespace gratis
