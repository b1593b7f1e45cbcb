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
