#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The item identifiers of the theme menu. */
namespace themeMenuItem
{
constexpr int builtIn = 200;     ///< the built-in theme
constexpr int firstFile = 300;   ///< the first theme file; the i-th is firstFile + i
constexpr int maxFiles = 100;    ///< theme files beyond this many are not listed
constexpr int newTheme = 400;    ///< a new theme from the current colours
constexpr int openFolder = 401;  ///< the themes folder in the system's file browser
} // namespace themeMenuItem

/** The theme menu for the given theme files, in the language in force: the built-in theme, the
    first 100 files under a "My themes" header, then the two commands. The active theme is ticked. */
juce::PopupMenu createThemeMenu (const juce::Array<juce::File>& themeFiles);

/** What choosing an item of createThemeMenu (themeFiles) does, as a menu completion handler:
    applies the built-in theme or a theme file (then calls onThemeChanged), calls onNewTheme, or
    opens the themes folder. A file that no longer reads as a theme changes nothing. Once the
    anchor has been deleted, every result is ignored. Either hook may be empty. */
std::function<void (int)> themeMenuHandler (juce::Component& anchor, const juce::Array<juce::File>& themeFiles,
                                            std::function<void()> onNewTheme, std::function<void()> onThemeChanged);

/** Shows the theme menu at the anchor and returns at once; the menu owns itself. */
void showThemeMenu (juce::Component& anchor, std::function<void()> onNewTheme, std::function<void()> onThemeChanged);
