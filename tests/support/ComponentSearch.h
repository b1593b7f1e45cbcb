#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The direct children of parent that are of type T, in child order. */
template <typename T>
std::vector<T*> childrenOfType (juce::Component& parent)
{
    std::vector<T*> found;

    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<T*> (child))
            found.push_back (typed);

    return found;
}

/** The first component of type T on the desktop (windows, call-out boxes, alert boxes), or nullptr. */
template <typename T>
T* desktopComponentOfType()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* typed = dynamic_cast<T*> (desktop.getComponent (i)))
            return typed;

    return nullptr;
}

/** The first direct child of parent that is a button with the caption, or nullptr. */
inline juce::Button* childButtonCaptioned (juce::Component& parent, const juce::String& caption)
{
    for (auto* button : childrenOfType<juce::Button> (parent))
        if (button->getButtonText() == caption)
            return button;

    return nullptr;
}

/** The modal component in front (an alert box, a menu, a call-out box) if it is of type T, else nullptr. */
template <typename T>
T* frontModalOfType()
{
    return dynamic_cast<T*> (juce::Component::getCurrentlyModalComponent());
}

/** Presses the first component at or below root whose accessible title is title, as a screen
    reader would (a menu item, a button). Returns false when there is none that can be pressed. */
inline bool pressAccessible (juce::Component& root, const juce::String& title)
{
    if (auto* handler = root.getAccessibilityHandler();
        handler != nullptr && handler->getTitle() == title && handler->getActions().invoke (juce::AccessibilityActionType::press))
        return true;

    for (auto* child : root.getChildren())
        if (pressAccessible (*child, title))
            return true;

    return false;
}
