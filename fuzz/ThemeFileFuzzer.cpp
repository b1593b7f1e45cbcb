// Theme files as found in the user's themes folder: any bytes are read without harm; a file that
// reads as a theme is written back and read again as the same theme, and once applied it is the
// theme a new window restores.

#include "JuceGui.h"
#include "ScratchHome.h"
#include "Palette.h"
#include "SettingsStore.h"
#include "ThemeFile.h"
#include "ThemesFolder.h"

#include <cstdio>
#include <cstdlib>

namespace
{
void check (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "%s\n", what);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    zela::fuzz::startJuceGui();

    const auto file = themeFileNamed ("Fuzz.octema");
    zela::fuzz::writeBytes (file, data, size);

    const auto theme = readThemeFile (file);
    if (! theme.has_value())
        return 0;

    const auto copy = themeFileNamed ("Copy.octema");
    check (writeThemeFile (*theme, copy), "a theme that was read cannot be written");
    const auto reread = readThemeFile (copy);
    check (reread.has_value() && reread->name == theme->name && reread->colours == theme->colours,
           "a theme written back reads differently");

    SettingsStore store;
    check (store.applyThemeFile (file), "a theme that reads cannot be applied");
    replaceCurrentPalette (turquesaPalette);
    store.loadSavedTheme();
    check (currentPalette == theme->colours, "the applied theme is not the one restored");
    return 0;
}
