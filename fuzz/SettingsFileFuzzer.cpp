// The per-user settings file: whatever it holds, a new instance reads its language, tips and theme
// without harm, and a setting it then stores is what the next instance reads. The themes folder
// holds one valid theme, "Propio.octema", for the stored theme name to find.

#include "JuceGui.h"
#include "ScratchHome.h"
#include "SettingsLocation.h"
#include "SettingsStore.h"
#include "ThemeFile.h"
#include "ThemesFolder.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    zela::fuzz::startJuceGui();
    static const bool themeWritten = writeThemeFile ({ "Propio", turquesaPalette }, themeFileNamed ("Propio.octema"));
    juce::ignoreUnused (themeWritten);

    // A fresh folder each time: whatever the store sets aside from earlier inputs goes with it.
    const auto file = settingsFileLocation (settingsFileOptions());
    file.getParentDirectory().deleteRecursively();
    zela::fuzz::writeBytes (file, data, size);

    SettingsStore reader;
    const bool english = reader.isEnglish();
    reader.tipsEnabled();
    reader.loadSavedTheme();

    reader.storeFlag (reader.languageCache, "lang", english ? 0 : 1);

    if (SettingsStore next; next.isEnglish() == english)
    {
        std::fprintf (stderr, "The stored language did not reach the next instance\n");
        std::abort();
    }
    return 0;
}
