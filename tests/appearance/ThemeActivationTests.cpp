/*
 * Runs SettingsStore's theme activation against real files in the themes folder and checks the
 * four things it touches: the current palette, the active file name, the stored "temaPropio"
 * setting and the palette generation. The fixture puts one valid and one invalid theme in the
 * folder before each test. Applying a file must change all four or none of them. Loading the saved
 * theme starts from the stored name instead and, if that is unusable, goes back to the built-in
 * palette but leaves the setting alone. The last test covers snapshotTheme(), which derives a
 * theme from the current palette and file name.
 */
#include "AppearanceTest.h"
#include "ThemeDocuments.h"

#include "SettingsStore.h"
#include "ThemeFile.h"
#include "ThemesFolder.h"

namespace
{
// Must stay the opaque form of the digits "102030" that the tests write into their theme files.
const auto oscuroAccent = juce::Colour (0xFF102030u);

// themeWithAccent() replaces only the accent in the Turquesa attributes, so the expected palette
// differs from turquesaPalette in that one role.
Palette oscuroPalette()
{
    auto palette = turquesaPalette;
    palette.acento = oscuroAccent;
    return palette;
}
} // namespace

class ThemeActivationTest : public AppearanceTest
{
protected:
    void SetUp() override
    {
        AppearanceTest::SetUp();
        writeText (folders.themes().getChildFile ("Oscuro.octema"), themeWithAccent ("102030", "Oscuro"));
        // "10203" is one digit short of a colour, so this file exists but is not a valid theme.
        writeText (folders.themes().getChildFile ("Roto.octema"), themeWithAccent ("10203"));
    }

    juce::String storedThemeName() const { return store.openFile()->getValue ("temaPropio"); }

    // Writes the setting directly, without applyThemeFile(), so a test can store names that
    // applying a file would not produce.
    void storeThemeName (const juce::String& name)
    {
        auto file = store.openFile();
        file->setValue ("temaPropio", name);
        ASSERT_TRUE (file->save());
    }

    SettingsStore store;
};

TEST_F (ThemeActivationTest, applyingAValidFileSetsPaletteNameSettingAndOneGeneration)
{
    const auto before = paletteGeneration.load();

    EXPECT_TRUE (store.applyThemeFile (folders.themes().getChildFile ("Oscuro.octema")));

    EXPECT_TRUE (currentPalette == oscuroPalette());
    EXPECT_EQ (currentThemeFileName(), "Oscuro.octema");
    EXPECT_EQ (storedThemeName(), "Oscuro.octema");
    EXPECT_EQ (paletteGeneration.load(), before + 1);
}

TEST_F (ThemeActivationTest, applyingAnythingElseChangesNothing)
{
    // Starting from an applied theme makes a failed call that falls back to the built-in palette
    // show up as a change.
    ASSERT_TRUE (store.applyThemeFile (folders.themes().getChildFile ("Oscuro.octema")));
    const auto settingsBefore = folders.settingsFile().loadFileAsString();
    const auto before = paletteGeneration.load();

    // The empty name resolves to the themes folder itself, so that case hands over a directory.
    for (const auto* name : { "Roto.octema", "Falta.octema", "" })
        EXPECT_FALSE (store.applyThemeFile (folders.themes().getChildFile (name))) << name;

    EXPECT_FALSE (store.applyThemeFile (juce::File()));
    EXPECT_TRUE (currentPalette == oscuroPalette());
    EXPECT_EQ (currentThemeFileName(), "Oscuro.octema");
    // Comparing the whole settings text also catches a change to some other key.
    EXPECT_EQ (folders.settingsFile().loadFileAsString(), settingsBefore);
    EXPECT_EQ (paletteGeneration.load(), before);
}

TEST_F (ThemeActivationTest, restoringAppliesTheSavedThemeAndCountsAGeneration)
{
    storeThemeName ("Oscuro.octema");
    const auto before = paletteGeneration.load();

    store.loadSavedTheme();

    EXPECT_TRUE (currentPalette == oscuroPalette());
    EXPECT_EQ (currentThemeFileName(), "Oscuro.octema");
    EXPECT_EQ (paletteGeneration.load(), before + 1);
}

struct SavedNameCase
{
    const char* what;
    juce::String stored; // relative names are completed with the test's own folders
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the parameter.
void PrintTo (const SavedNameCase& c, std::ostream* os) { *os << c.what; }

class RestoreFallbackTest : public ThemeActivationTest, public ::testing::WithParamInterface<SavedNameCase>
{
};

TEST_P (RestoreFallbackTest, unusableSavedNamesFallBackToTheBuiltInThemeAndStayStored)
{
    auto stored = GetParam().stored;

    // The folder is known only once the fixture is set up, after the parameter values were written
    // down, so "<themes>/Oscuro.octema" becomes the folder's path plus "/Oscuro.octema" here.
    if (stored.startsWith ("<themes>"))
        stored = folders.themes().getFullPathName() + stored.fromFirstOccurrenceOf ("<themes>", false, false);

    storeThemeName (stored);
    // The state begins away from the built-in theme, so the fallback has to reset both palette and
    // name. The generation is read after this, which keeps the setup out of the count.
    replaceCurrentPalette (oscuroPalette());
    currentThemeFileName() = "Oscuro.octema";
    const auto before = paletteGeneration.load();

    store.loadSavedTheme();

    EXPECT_TRUE (currentPalette == turquesaPalette) << GetParam().what;
    EXPECT_EQ (currentThemeFileName(), "") << GetParam().what;
    EXPECT_EQ (paletteGeneration.load(), before + 1) << GetParam().what;
    EXPECT_EQ (storedThemeName(), stored) << GetParam().what;
}

// The absolute path leads to a valid theme, so it is the form of the name, not the file's content,
// that must get it refused.
INSTANTIATE_TEST_SUITE_P (
    Names, RestoreFallbackTest,
    ::testing::Values (SavedNameCase { "none", "" },
                       SavedNameCase { "missing file", "Falta.octema" },
                       SavedNameCase { "invalid file", "Roto.octema" },
                       SavedNameCase { "absolute path to a valid theme", "<themes>/Oscuro.octema" },
                       SavedNameCase { "relative path to a valid theme", "../Temas/Oscuro.octema" },
                       SavedNameCase { "backslash path", "..\\Temas\\Oscuro.octema" },
                       SavedNameCase { "drive prefix", "C:Oscuro.octema" },
                       SavedNameCase { "leading space", " Oscuro.octema" },
                       SavedNameCase { "trailing dot", "Oscuro.octema." },
                       SavedNameCase { "nothing before the extension", ".octema" },
                       SavedNameCase { "separator before the extension", "../Oscuro.octema" },
                       SavedNameCase { "home folder", "~" },
                       SavedNameCase { "parent folder", ".." }));

// A theme name of up to 60 characters gives a file name of up to 67: it must come back at the next
// start; a longer stem was never written by the theme editor and is not looked up.
TEST_F (ThemeActivationTest, aThemeNameOfUpTo60CharactersIsRestoredWhateverItsFileNameLength)
{
    // The extension adds 7 characters: a stem of 54 gives a name of 61, which would fail if the
    // limit of 60 were applied to the whole file name.
    for (const int stemLength : { 54, 60, 61 })
    {
        const auto fileName = juce::String::repeatedString ("x", stemLength) + ".octema";
        writeText (folders.themes().getChildFile (fileName), themeWithAccent ("102030"));

        ASSERT_TRUE (store.applyThemeFile (folders.themes().getChildFile (fileName))) << stemLength;
        // Applying has already set the accent, so it is taken away again to prove that
        // loadSavedTheme() brings it back.
        replaceCurrentPalette (turquesaPalette);

        store.loadSavedTheme();
        const bool restored = stemLength <= 60;
        EXPECT_EQ (currentPalette == oscuroPalette(), restored) << stemLength;
        EXPECT_EQ (currentThemeFileName(), restored ? fileName : juce::String()) << stemLength;
        EXPECT_EQ (storedThemeName(), fileName) << stemLength;
    }
}

TEST_F (ThemeActivationTest, aSavedNameStartingWithTildeIsReadInsideTheThemesFolder)
{
    // The path is joined as text because getChildFile() takes a name starting with "~" as an
    // absolute path and would leave the themes folder.
    writeText (juce::File (folders.themes().getFullPathName() + "/~Noche.octema"), themeWithAccent ("102030"));
    storeThemeName ("~Noche.octema");

    store.loadSavedTheme();

    EXPECT_TRUE (currentPalette == oscuroPalette());
    EXPECT_EQ (currentThemeFileName(), "~Noche.octema");
}

TEST_F (ThemeActivationTest, snapshotNamesTheThemeAfterTheFileWithoutItsLastExtension)
{
    replaceCurrentPalette (oscuroPalette());

    for (const auto& [fileName, name] : { std::pair<const char*, const char*> { "Mi.tema.octema", "Mi.tema" },
                                          { "Oscuro.octema", "Oscuro" }, { "SinPunto", "SinPunto" }, { "", "" } })
    {
        currentThemeFileName() = fileName;
        const auto theme = snapshotTheme();
        EXPECT_EQ (theme.name, name);
        EXPECT_TRUE (theme.colours == oscuroPalette());
    }
}
