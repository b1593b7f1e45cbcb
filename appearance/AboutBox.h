#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What closing the About box does, as its completion handler: result 1 (the "Themes" button)
    opens the theme menu at the anchor with the two hooks, unless the anchor has been deleted
    meanwhile; any other result does nothing. */
std::function<void (int)> aboutBoxHandler (juce::Component& anchor, std::function<void()> onNewTheme,
                                           std::function<void()> onThemeChanged);

/** Shows an information box with the title, the message and the buttons "Themes" and "Close" in
    the language in force, and returns at once; the box owns itself. */
void showAboutBox (const juce::String& title, const juce::String& message, juce::Component& anchor,
                   std::function<void()> onNewTheme, std::function<void()> onThemeChanged);
