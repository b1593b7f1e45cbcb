/*
 * Builds the theme pop-up menu and carries out the choice made in it. showThemeMenu lists the
 * theme files once and gives the same array to createThemeMenu and themeMenuHandler, because an
 * item's identifier is a position in that array. The menu runs asynchronously; its result reaches
 * applyChoice, which updates the theme state first and calls the owner's hook afterwards.
 */
#include "ThemeMenu.h"

#include "CurrentTheme.h"
#include "Palette.h"
#include "SettingsStore.h"
#include "TextPair.h"
#include "ThemesFolder.h"

namespace
{
constexpr TextPair builtInText { "Turquoise (default)", "Turquesa (de serie)" };
constexpr TextPair myThemesText { "My themes", "Mis temas" };
constexpr TextPair newThemeText { "New theme from these colours...", "Crear tema con estos colores..." };
constexpr TextPair openFolderText { "Open the themes folder", "Abrir la carpeta de temas" };

int listedFileCount (const juce::Array<juce::File>& themeFiles)
{
    // The cap keeps file identifiers within 300 to 399; a 101st file would otherwise share 400
    // with newTheme.
    return juce::jmin (themeFiles.size(), themeMenuItem::maxFiles);
}

void call (const std::function<void()>& hook)
{
    if (hook != nullptr)
        hook();
}

void applyBuiltInTheme()
{
    // An empty file name stands for the built-in theme, and createThemeMenu ticks its item by
    // that.
    currentThemeFileName().clear();
    settings.storeThemeFileName ({});
    replaceCurrentPalette (turquesaPalette);
}

void applyChoice (int result, const juce::Array<juce::File>& themeFiles,
                  const std::function<void()>& onNewTheme, const std::function<void()>& onThemeChanged)
{
    // Result 302 gives index 2. A dismissed menu reports 0, which gives -300 and matches no branch
    // below.
    const auto fileIndex = result - themeMenuItem::firstFile;

    if (result == themeMenuItem::builtIn)
    {
        applyBuiltInTheme();
        call (onThemeChanged);
    }
    else if (result == themeMenuItem::newTheme)
    {
        call (onNewTheme);
    }
    else if (result == themeMenuItem::openFolder)
    {
        openThemesFolder();
    }
    else if (fileIndex >= 0 && fileIndex < listedFileCount (themeFiles))
    {
        if (settings.applyThemeFile (themeFiles[fileIndex]))
            call (onThemeChanged);
    }
}
} // namespace

juce::PopupMenu createThemeMenu (const juce::Array<juce::File>& themeFiles)
{
    juce::PopupMenu menu;
    menu.addItem (themeMenuItem::builtIn, builtInText.text(), true, currentThemeFileName().isEmpty());

    if (! themeFiles.isEmpty())
    {
        menu.addSeparator();
        menu.addSectionHeader (myThemesText.text());

        // The items show names without the extension, but the tick compares full file names.
        for (int i = 0; i < listedFileCount (themeFiles); ++i)
            menu.addItem (themeMenuItem::firstFile + i, themeFiles[i].getFileNameWithoutExtension(), true,
                          themeFiles[i].getFileName() == currentThemeFileName());
    }

    menu.addSeparator();
    menu.addItem (themeMenuItem::newTheme, newThemeText.text());
    menu.addItem (themeMenuItem::openFolder, openFolderText.text());
    return menu;
}

std::function<void (int)> themeMenuHandler (juce::Component& anchor, const juce::Array<juce::File>& themeFiles,
                                            std::function<void()> onNewTheme, std::function<void()> onThemeChanged)
{
    // The file list is captured by value because the menu is still open after showThemeMenu has
    // returned and its local array is gone.
    return [anchorAlive = juce::Component::SafePointer<juce::Component> (&anchor), themeFiles,
            onNewTheme = std::move (onNewTheme), onThemeChanged = std::move (onThemeChanged)] (int result) {
        if (anchorAlive != nullptr)
            applyChoice (result, themeFiles, onNewTheme, onThemeChanged);
    };
}

void showThemeMenu (juce::Component& anchor, std::function<void()> onNewTheme, std::function<void()> onThemeChanged)
{
    const auto themeFiles = listThemeFiles();
    createThemeMenu (themeFiles).showMenuAsync (
        juce::PopupMenu::Options().withTargetComponent (&anchor),
        themeMenuHandler (anchor, themeFiles, std::move (onNewTheme), std::move (onThemeChanged)));
}
