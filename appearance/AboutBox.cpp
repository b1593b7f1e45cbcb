/*
 * Shows the About message without blocking and opens the theme menu afterwards if the user asks
 * for it. Since showAboutBox returns before any button is pressed, aboutBoxHandler packs what the
 * later step needs into a callback that keeps its own copies of the hooks.
 */
#include "AboutBox.h"

#include "TextPair.h"
#include "ThemeMenu.h"

namespace
{
constexpr TextPair themesButtonText { "Themes", "Temas" };
constexpr TextPair closeButtonText { "Close", "Cerrar" };
constexpr int themesResult = 1; // the first of two buttons
} // namespace

std::function<void (int)> aboutBoxHandler (juce::Component& anchor, std::function<void()> onNewTheme,
                                           std::function<void()> onThemeChanged)
{
    // A SafePointer becomes null when its component is deleted, where a captured reference would
    // dangle.
    return [anchorAlive = juce::Component::SafePointer<juce::Component> (&anchor),
            onNewTheme = std::move (onNewTheme), onThemeChanged = std::move (onThemeChanged)] (int result) {
        if (result == themesResult && anchorAlive != nullptr)
            showThemeMenu (*anchorAlive, onNewTheme, onThemeChanged);
    };
}

void showAboutBox (const juce::String& title, const juce::String& message, juce::Component& anchor,
                   std::function<void()> onNewTheme, std::function<void()> onThemeChanged)
{
    // The button order matters: Themes has to be added first to match themesResult.
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::InfoIcon)
                             .withTitle (title)
                             .withMessage (message)
                             .withButton (themesButtonText.text())
                             .withButton (closeButtonText.text());

    juce::AlertWindow::showAsync (options, aboutBoxHandler (anchor, std::move (onNewTheme), std::move (onThemeChanged)));
}
