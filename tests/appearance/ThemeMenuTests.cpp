/*
 * Exercises the theme menu and the about box that leads to it, mostly without showing either.
 * createThemeMenu builds the entries from a list of files, and themeMenuHandler returns a function
 * that takes the chosen item id, so the tests call that function directly with an id. The two must
 * be given the same file list, because an id from 300 up is an index into it. Effects are read
 * from shared state: the current palette, its generation counter, the current theme's file name
 * and the settings file. Only the about box tests open real windows, and they pump messages to let
 * these close.
 */
#include "AppearanceTest.h"
#include "ThemeDocuments.h"

#include "AboutBox.h"
#include "MessagePump.h"
#include "SettingsStore.h"
#include "ThemeMenu.h"

namespace
{
// One menu entry as a user sees it: "-" for a separator, "[text]" for a section header,
// "id text" for an item, with " *" when it is ticked.
std::vector<std::string> describe (const juce::PopupMenu& menu)
{
    // Flattening the menu to strings lets one comparison cover order, ids, labels and ticks
    // together.
    std::vector<std::string> entries;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        auto text = item.isSeparator       ? juce::String ("-")
                  : item.isSectionHeader   ? "[" + item.text + "]"
                                           : juce::String (item.itemID) + " " + item.text + (item.isTicked ? " *" : "");
        entries.push_back (text.toStdString());
    }

    return entries;
}

juce::Array<juce::File> namedFiles (const juce::File& folder, int count)
{
    juce::Array<juce::File> files;

    // Only names are made here, nothing is written to disk. A test that needs a readable theme
    // writes that file itself.
    for (int i = 0; i < count; ++i)
        files.add (folder.getChildFile ("tema" + juce::String (i).paddedLeft ('0', 3) + ".octema"));

    return files;
}
} // namespace

class ThemeMenuTest : public AppearanceTest
{
protected:
    void SetUp() override
    {
        AppearanceTest::SetUp();
        // The labels expected below are English with 1 stored here and Spanish with 0, so the
        // language is fixed before a menu is built.
        settings.storeFlag (settings.languageCache, "lang", 1);
    }

    juce::File writeTheme (const juce::String& fileName, const juce::String& accent)
    {
        const auto file = folders.themes().getChildFile (fileName);
        writeText (file, themeWithAccent (accent));
        return file;
    }

    // Counts the calls of each hook handed to the menu.
    int newThemeCalls = 0, themeChangedCalls = 0;
    // Both hooks capture this, so a handler made from them must not be called after the fixture
    // has gone.
    std::function<void()> onNewTheme = [this] { ++newThemeCalls; };
    std::function<void()> onThemeChanged = [this] { ++themeChangedCalls; };
    juce::Component anchor;
};

TEST_F (ThemeMenuTest, listsTheBuiltInThemeTheThemeFilesAndTheTwoCommands)
{
    const juce::Array<juce::File> files { folders.themes().getChildFile ("Noche.octema"),
                                          folders.themes().getChildFile ("mi.tema.octema") };

    EXPECT_EQ (describe (createThemeMenu (files)),
               (std::vector<std::string> { "200 Turquoise (default) *", "-", "[My themes]", "300 Noche", "301 mi.tema",
                                           "-", "400 New theme from these colours...", "401 Open the themes folder" }));

    // The tick follows this file name and not the palette, which stays as it was. It moves from
    // item 200 to 301, the file at index 1.
    currentThemeFileName() = "mi.tema.octema";
    settings.storeFlag (settings.languageCache, "lang", 0);

    EXPECT_EQ (describe (createThemeMenu (files)),
               (std::vector<std::string> { "200 Turquesa (de serie)", "-", "[Mis temas]", "300 Noche", "301 mi.tema *",
                                           "-", "400 Crear tema con estos colores...", "401 Abrir la carpeta de temas" }));
}

TEST_F (ThemeMenuTest, withoutThemeFilesHasNoHeader)
{
    EXPECT_EQ (describe (createThemeMenu ({})),
               (std::vector<std::string> { "200 Turquoise (default) *", "-", "400 New theme from these colours...",
                                           "401 Open the themes folder" }));
}

TEST_F (ThemeMenuTest, listsTheFirstHundredThemeFilesOnly)
{
    const auto files = namedFiles (folders.themes(), 150);
    const auto entries = describe (createThemeMenu (files));

    // Three entries come before the files (built-in theme, separator, header) and three after
    // (separator and two commands), so the files take indexes 3 to 102. The limit of a hundred
    // also keeps their ids within 300 to 399, clear of command 400.
    ASSERT_EQ (entries.size(), 3u + 100u + 3u);
    EXPECT_EQ (entries[3], "300 tema000");
    EXPECT_EQ (entries[102], "399 tema099");
    EXPECT_EQ (entries[104], "400 New theme from these colours...");

    // The file is made valid so that only the limit can explain why choosing it has no effect.
    writeText (files[120], themeWithAccent ("ff0000"));
    themeMenuHandler (anchor, files, onNewTheme, onThemeChanged) (300 + 120); // never listed

    EXPECT_EQ (currentPalette, turquesaPalette);
    EXPECT_EQ (themeChangedCalls, 0);
}

TEST_F (ThemeMenuTest, choosingAThemeFileAppliesItAndRefreshesTheWindow)
{
    const auto files = juce::Array<juce::File> { writeTheme ("Rojo.octema", "ff0000") };
    const auto generation = paletteGeneration.load();

    themeMenuHandler (anchor, files, onNewTheme, onThemeChanged) (300);

    EXPECT_EQ (currentPalette.acento, juce::Colour (0xffff0000u));
    EXPECT_EQ (currentThemeFileName(), "Rojo.octema");
    EXPECT_EQ (settings.openFile()->getValue ("temaPropio"), "Rojo.octema");
    // One choice must raise the generation by exactly one.
    EXPECT_EQ (paletteGeneration.load(), generation + 1);
    EXPECT_EQ (themeChangedCalls, 1);
}

TEST_F (ThemeMenuTest, choosingTheBuiltInThemeRestoresTurquesaEvenWhenActive)
{
    const auto files = juce::Array<juce::File> { writeTheme ("Rojo.octema", "ff0000") };
    const auto choose = themeMenuHandler (anchor, files, onNewTheme, onThemeChanged);
    choose (300);

    choose (200);
    EXPECT_EQ (currentPalette, turquesaPalette);
    EXPECT_TRUE (currentThemeFileName().isEmpty());
    // The entry is kept and emptied, not removed. containsKey is asked as well because getValue
    // falls back to a default when the key is missing.
    EXPECT_TRUE (settings.openFile()->containsKey ("temaPropio"));
    EXPECT_EQ (settings.openFile()->getValue ("temaPropio"), "");

    // Choosing the built-in theme while it is already active still counts as a change: the
    // generation rises again, and the hook has then run for 300, 200 and 200.
    const auto generation = paletteGeneration.load();
    choose (200);
    EXPECT_EQ (paletteGeneration.load(), generation + 1);
    EXPECT_EQ (themeChangedCalls, 3);
}

TEST_F (ThemeMenuTest, aThemeFileThatBrokeWhileTheMenuWasOpenChangesNothing)
{
    const auto files = juce::Array<juce::File> { writeTheme ("Rojo.octema", "ff0000"), writeTheme ("Verde.octema", "00ff00") };
    const auto choose = themeMenuHandler (anchor, files, onNewTheme, onThemeChanged);

    // The files are spoiled after the handler was made, so it has to read the file when the choice
    // arrives. One no longer parses and the other is gone, and in both cases palette, name and
    // hook stay untouched.
    writeText (files[0], "<OCTEMA broken");
    ASSERT_TRUE (files[1].deleteFile());
    choose (300);
    choose (301);

    EXPECT_EQ (currentPalette, turquesaPalette);
    EXPECT_TRUE (currentThemeFileName().isEmpty());
    EXPECT_EQ (themeChangedCalls, 0);
}

TEST_F (ThemeMenuTest, newThemeCallsItsHookAndOtherResultsDoNothing)
{
    const auto choose = themeMenuHandler (anchor, {}, onNewTheme, onThemeChanged);

    // Only 400 may act. 0 is what a dismissed menu returns, and 300 points at index 0 of an empty
    // file list, so the handler must check the range before it indexes.
    for (const int result : { 400, 0, -1, 199, 300, 402, 100000 })
        choose (result);

    EXPECT_EQ (newThemeCalls, 1);
    EXPECT_EQ (themeChangedCalls, 0);
    EXPECT_EQ (currentPalette, turquesaPalette);

    // Calling an empty std::function throws, so the handler has to test each hook before it calls
    // it.
    themeMenuHandler (anchor, {}, {}, {}) (400); // empty hooks are allowed
    themeMenuHandler (anchor, {}, {}, {}) (200);
}

TEST_F (ThemeMenuTest, aResultArrivingAfterTheAnchorWasDeletedIsIgnored)
{
    const auto files = juce::Array<juce::File> { writeTheme ("Rojo.octema", "ff0000") };
    auto doomed = std::make_unique<juce::Component>();
    const auto choose = themeMenuHandler (*doomed, files, onNewTheme, onThemeChanged);
    // The handler outlives the component it was given, as happens when a window closes under an
    // open menu. It must notice the deletion before acting on any result.
    doomed.reset();

    for (const int result : { 200, 300, 400 })
        choose (result);

    EXPECT_EQ (currentPalette, turquesaPalette);
    EXPECT_EQ (newThemeCalls + themeChangedCalls, 0);
}

TEST_F (ThemeMenuTest, aboutBoxThemesButtonOpensTheMenuWhileItsAnchorLives)
{
    anchor.setBounds (0, 0, 100, 40);
    anchor.addToDesktop (0);
    anchor.setVisible (true);

    aboutBoxHandler (anchor, onNewTheme, onThemeChanged) (0); // "Close"
    // dismissAllActiveMenus returns whether a menu was open, so it serves as the probe and closes
    // the menu at the same time.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    aboutBoxHandler (anchor, onNewTheme, onThemeChanged) (1); // "Themes"
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    // Lets the dismissed menu finish closing, so that the last probe below cannot find it.
    zela::test::pumpMessages (50);

    auto doomed = std::make_unique<juce::Component>();
    const auto afterClose = aboutBoxHandler (*doomed, onNewTheme, onThemeChanged);
    doomed.reset();
    afterClose (1);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F (ThemeMenuTest, aboutBoxShowsTitleMessageAndTheTwoButtons)
{
    showAboutBox ("ZELA 1.2.1", "Texto", anchor, onNewTheme, onThemeChanged);

    // The box is shown without blocking, so the test goes on and finds it as the current modal
    // component.
    auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "ZELA 1.2.1");

    std::vector<std::string> buttons;
    for (auto* child : box->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            buttons.push_back (button->getButtonText().toStdString());
    EXPECT_EQ (buttons, (std::vector<std::string> { "Themes", "Close" }));

    box->exitModalState (0);
    zela::test::pumpMessages (50); // the box deletes itself
}
