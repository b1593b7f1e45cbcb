/*
 * Tests the theme editor, which changes the shared current palette while the user edits, and ends
 * either by saving a theme file and applying it or by cancelling back to the saved theme. The
 * first group calls the editor's methods directly and compares the palette, the generation
 * counter, the files on disk and the fixture's counts of onChange and onDone. The second group
 * puts the editor on the desktop and drives it with pointer events. Button clicks and call-out
 * boxes go through the message loop, so those tests pump messages before they look at the result.
 */
#include "ThemeEditorTest.h"

#include "ButtonProperties.h"
#include "LivePicker.h"
#include "MessagePump.h"
#include "PointerDriver.h"
#include "ThemeFile.h"

namespace
{
// Both colours are fully opaque, so they can be compared directly with what setRoleColour() stores
// after it drops transparency.
const juce::Colour ocre (0xffc08a30u);
const juce::Colour noche (0xff203040u);

Palette withAccent (juce::Colour accent)
{
    auto palette = turquesaPalette;
    palette.acento = accent;
    return palette;
}
} // namespace

TEST_F (ThemeEditorTest, startsFromTheActiveThemeAndItsFileName)
{
    struct Case
    {
        const char* activeFile; // empty: the built-in theme
        bool english;
        const char* shownName;
    };

    for (const auto& c : { Case { "Noche.octema", true, "Noche" }, Case { "mi.tema.octema", false, "mi.tema" },
                           Case { "", true, "My theme" }, Case { "", false, "Mi tema" } })
    {
        SCOPED_TRACE (c.shownName);
        // All cases share one fixture, so the theme applied by the previous case has to go first;
        // the cases with no active file depend on it.
        resetTheme();
        setEnglish (c.english);

        if (*c.activeFile != 0)
        {
            ASSERT_TRUE (settings.applyThemeFile (writeTheme (c.activeFile, noche)));
        }

        openEditor();

        EXPECT_EQ (nameField().getText(), c.shownName);
        ASSERT_EQ (swatches().size(), (size_t) numRoles);

        // Swatches follow the order of allRoles, and the same index is what setRoleColour() and
        // openPicker() take: 1 is the panel and 3 the accent in the tests below.
        for (int i = 0; i < numRoles; ++i)
            EXPECT_EQ (swatches()[(size_t) i]->colour, currentPalette[allRoles[i]]) << i;

        auto& save = button (c.english ? "SAVE" : "GUARDAR");
        EXPECT_EQ (ui::captionColour (save), currentPalette.acento);
        EXPECT_NE (childButtonCaptioned (*editor, c.english ? "CANCEL" : "CANCELAR"), nullptr);
        EXPECT_NE (childButtonCaptioned (*editor, c.english ? "FOLDER" : "CARPETA"), nullptr);
    }
}

TEST_F (ThemeEditorTest, theNameFieldTakesAtMostSixtyCharacters)
{
    openEditor();
    // The field opens with a default name in it; without clearing, the inserted text would be
    // added to that name.
    nameField().setText ({}, false);

    nameField().insertTextAtCaret (juce::String::repeatedString ("n", 200)); // as typing or pasting does

    EXPECT_EQ (nameField().getText(), juce::String::repeatedString ("n", 60));
}

TEST_F (ThemeEditorTest, aRoleColourIsLiveAtOnceWithoutANewGeneration)
{
    openEditor();
    const auto generation = paletteGeneration.load();

    // The colour goes in with alpha 0x40 and must come out as 0xffc08a30. A live edit leaves the
    // generation as it was; saving and cancelling each raise it by one.
    editor->setRoleColour (3, ocre.withAlpha ((juce::uint8) 0x40));

    EXPECT_EQ (currentPalette, withAccent (ocre)) << "opaque, and only the accent";
    EXPECT_EQ (swatches()[3]->colour, ocre);
    EXPECT_EQ (ui::captionColour (button ("SAVE")), ocre);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (paletteGeneration.load(), generation);

    editor->setRoleColour (1, noche);
    EXPECT_EQ (currentPalette.panel, noche);
    EXPECT_EQ (currentPalette.acento, ocre) << "earlier live changes stay";
    EXPECT_EQ (ui::captionColour (button ("SAVE")), ocre);
    EXPECT_EQ (changes, 2);
}

TEST_F (ThemeEditorTest, aRoleOutsideTheEightIsIgnored)
{
    openEditor();

    // Valid roles are 0 to 7, so -1 and 8 are the nearest values outside on either side.
    for (int role : { -1, 8, 1000 })
    {
        editor->setRoleColour (role, ocre);
        editor->openPicker (role);
    }

    // A call-out would appear only once messages run, so checking for its absence without pumping
    // would prove nothing.
    zela::test::pumpMessages (20);
    EXPECT_EQ (currentPalette, turquesaPalette);
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (desktopComponentOfType<juce::CallOutBox>(), nullptr);
}

TEST_F (ThemeEditorTest, savingWritesAppliesAndFinishesUnderTheCleanedName)
{
    struct Case
    {
        juce::String typed;
        bool english;
        juce::String fileName;
    };

    // Separators and characters such as ":", "?" and "*" are dropped, then spaces and dots are
    // trimmed from the end, so "  a/b\c:d?e*f. . " becomes "abcdef". Dots at the front stay, as
    // "....fuera" shows. If nothing is left, as with " . .. . ", the default name in the current
    // language is used.
    const Case cases[] {
        { "Noche", true, "Noche.octema" },
        { "", true, "My theme.octema" },
        { "", false, "Mi tema.octema" },
        { " . .. . ", true, "My theme.octema" },
        { "  a/b\\c:d?e*f. . ", true, "abcdef.octema" },
        { "~casa", true, "~casa.octema" }, // never the home folder
        { "../../fuera", true, "....fuera.octema" },
        { juce::String::repeatedString ("x", 200), true, juce::String::repeatedString ("x", 60) + ".octema" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        resetTheme();
        setEnglish (c.english);
        // Removing the folder makes save() create it again and lets the check below expect exactly
        // one entry.
        folders.themes().deleteRecursively();
        openEditor();
        // The counter belongs to the fixture and would otherwise keep adding up over the cases.
        dones = 0;
        editor->setRoleColour (3, ocre);
        // setText() does not pass through the field's length limit, so all 200 characters reach
        // save(), which has to cut them to 60 itself.
        nameField().setText (c.typed, false);
        const auto generation = paletteGeneration.load();

        EXPECT_TRUE (editor->save());

        // The search is recursive and includes folders, so a name such as "a/b" that made a
        // subfolder would be noticed.
        const auto written = folders.themes().findChildFiles (juce::File::findFilesAndDirectories, true);
        ASSERT_EQ (written.size(), 1);
        EXPECT_EQ (written[0].getFileName(), c.fileName);
        const auto saved = readThemeFile (written[0]);
        ASSERT_TRUE (saved.has_value());
        EXPECT_EQ (saved->name, c.fileName.upToLastOccurrenceOf (".", false, false));
        EXPECT_EQ (saved->colours, withAccent (ocre));
        EXPECT_EQ (currentThemeFileName(), c.fileName);
        EXPECT_EQ (settings.openFile()->getValue ("temaPropio"), c.fileName);
        EXPECT_EQ (currentPalette, withAccent (ocre));
        EXPECT_EQ (paletteGeneration.load(), generation + 1);
        EXPECT_EQ (dones, 1);
    }
}

TEST_F (ThemeEditorTest, savingReplacesOnlyTheFileOfThatName)
{
    writeTheme ("Noche.octema", noche);
    const auto other = writeTheme ("Otra.octema", noche);
    const auto otherText = other.loadFileAsString();
    openEditor();
    editor->setRoleColour (3, ocre);
    nameField().setText ("Noche", false);

    ASSERT_TRUE (editor->save());

    EXPECT_EQ (readThemeFile (folders.themes().getChildFile ("Noche.octema"))->colours, withAccent (ocre));
    EXPECT_EQ (other.loadFileAsString(), otherText);
    // The language is kept in the same settings file, so this shows that saving a theme leaves
    // other keys alone.
    EXPECT_EQ (settings.openFile()->getIntValue ("lang", -1), 1);
}

TEST_F (ThemeEditorTest, aSaveThatCannotWriteShowsTheBoxAndKeepsEditing)
{
    // The theme is applied before its folder is destroyed, so there is an active name and a stored
    // setting that the failed save must preserve.
    ASSERT_TRUE (settings.applyThemeFile (writeTheme ("Noche.octema", noche)));
    folders.themes().deleteRecursively();
    // A regular file takes the place of the parent folder, so creating the themes folder below it
    // fails.
    const auto blocker = folders.themes().getParentDirectory();
    ASSERT_TRUE (blocker.deleteRecursively());
    ASSERT_TRUE (blocker.replaceWithText ("not a folder")); // the themes folder cannot be created
    openEditor();
    editor->setRoleColour (1, ocre);
    const auto generation = paletteGeneration.load();

    EXPECT_FALSE (editor->save());

    auto* box = frontModalOfType<juce::AlertWindow>();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getDescription(), "Theme. The theme could not be saved."); // title and message
    EXPECT_EQ (box->getNumButtons(), 1);
    EXPECT_NE (childButtonCaptioned (*box, "OK"), nullptr);
    EXPECT_EQ (dones, 0);
    EXPECT_EQ (currentPalette.panel, ocre);
    EXPECT_EQ (paletteGeneration.load(), generation);
    EXPECT_EQ (currentThemeFileName(), "Noche.octema");
    EXPECT_EQ (settings.openFile()->getValue ("temaPropio"), "Noche.octema");
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");

    // The modal box is closed and its dismissal delivered before the second attempt.
    box->exitModalState (0);
    zela::test::pumpMessages (20);

    ASSERT_TRUE (blocker.deleteFile()); // the user may retry
    EXPECT_TRUE (editor->save());
    EXPECT_EQ (dones, 1);
}

TEST_F (ThemeEditorTest, cancelRestoresTheSavedThemeWithANewGeneration)
{
    // The saved theme differs from the built-in one, so cancel() cannot pass by merely returning
    // to turquesaPalette.
    ASSERT_TRUE (settings.applyThemeFile (writeTheme ("Noche.octema", noche)));
    openEditor();
    editor->setRoleColour (3, ocre);
    editor->setRoleColour (0, ocre);
    const auto generation = paletteGeneration.load();

    editor->cancel();

    EXPECT_EQ (currentPalette, withAccent (noche));
    EXPECT_EQ (currentThemeFileName(), "Noche.octema");
    EXPECT_EQ (paletteGeneration.load(), generation + 1);
    EXPECT_EQ (dones, 1);
    // The single file is the one written at the start: cancelling leaves no file of its own.
    EXPECT_EQ (folders.themes().findChildFiles (juce::File::findFiles, false).size(), 1);
}

TEST_F (ThemeEditorTest, theOwnerMayDeleteTheEditorFromOnDone)
{
    for (const auto* caption : { "CANCEL", "SAVE" })
    {
        SCOPED_TRACE (caption);
        openEditor();
        // The owner destroys the editor while its button's click is still being handled, so
        // nothing in save() or cancel() may touch the editor after calling onDone.
        editor->onDone = [this] { editor.reset(); };

        // triggerClick() only posts the click; the handler runs while messages are pumped.
        button (caption).triggerClick();
        zela::test::pumpMessages (20);

        EXPECT_EQ (editor, nullptr);
    }
}

// Adds a desktop window and pointer input to the editor fixture. Call-outs and modal boxes are
// windows of their own, so TearDown() cancels them and lets the cancellation run before the base
// class destroys the editor.
class ThemeEditorOnScreenTest : public ThemeEditorTest
{
protected:
    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        zela::test::pumpMessages (20);
        ThemeEditorTest::TearDown();
    }

    // The panel measures 440 by 300: an editor of that size is filled by it, a larger one leaves
    // room to drag.
    ui::tema::Editor& showEditor (int width, int height)
    {
        openEditor();
        editor->setBounds (40, 40, width, height);
        editor->addToDesktop (0);
        editor->setVisible (true);
        return *editor;
    }

    PointerDriver pointer() { return { *editor, *editor }; }

    // The panel's position is worked out from the first swatch, which sits 20 to the right of and
    // 50 below its corner: a swatch at (570, 440) means a panel at (550, 390). The offset must
    // follow changes to the layout.
    juce::Point<int> panelOrigin() const { return swatches()[0]->getPosition() - juce::Point<int> (20, 50); }

    // A point on the panel that no control covers: the title row.
    juce::Point<float> titlePoint() const { return (panelOrigin() + juce::Point<int> (200, 20)).toFloat(); }

    // Pumps first, because the call-out opens through the message loop. Returns null if none
    // opened; a call-out without a LivePicker makes at() throw, which fails the test.
    static ui::tema::Editor::LivePicker* openPickerOnScreen()
    {
        zela::test::pumpMessages (50);
        auto* box = desktopComponentOfType<juce::CallOutBox>();
        return box == nullptr ? nullptr : childrenOfType<ui::tema::Editor::LivePicker> (*box).at (0);
    }
};

TEST_F (ThemeEditorOnScreenTest, aSwatchClickOpensALivePickerForItsRole)
{
    showEditor (440, 300);
    pointer().click (swatches()[3]->getBounds().getCentre().toFloat());

    auto* picker = openPickerOnScreen();
    ASSERT_NE (picker, nullptr);
    EXPECT_EQ (picker->getCurrentColour(), turquesaPalette.acento);
    EXPECT_EQ (picker->getLocalBounds(), juce::Rectangle<int> (260, 300));
    EXPECT_EQ (changes, 0) << "showing the colour is no change";

    picker->setCurrentColour (ocre.withAlpha ((juce::uint8) 0x40));
    zela::test::pumpMessages (20);

    EXPECT_EQ (currentPalette, withAccent (ocre));
    EXPECT_EQ (changes, 1);
}

TEST_F (ThemeEditorOnScreenTest, aPickerWhoseEditorIsGoneChangesNothing)
{
    showEditor (440, 300);
    editor->openPicker (5);
    auto* picker = openPickerOnScreen();
    ASSERT_NE (picker, nullptr);

    // The call-out is on the desktop in its own right, so the picker outlives the editor and its
    // next change has no editor to act on.
    editor.reset();
    picker->setCurrentColour (ocre);
    zela::test::pumpMessages (20);

    EXPECT_EQ (currentPalette, turquesaPalette);
}

TEST_F (ThemeEditorOnScreenTest, onlyThePanelTakesTheMouse)
{
    showEditor (1000, 700);
    // The panel starts 10 from the right and bottom edges: 1000 - 10 - 440 = 550 and 700 - 10 -
    // 300 = 390.
    const auto panel = juce::Rectangle<int> (550, 390, 440, 300);
    ASSERT_EQ (panelOrigin(), panel.getPosition());

    // The right and bottom edges are exclusive: (989, 689) is inside, while (989, 690) is already
    // below the panel.
    EXPECT_TRUE (editor->hitTest (panel.getX(), panel.getY()));
    EXPECT_TRUE (editor->hitTest (panel.getRight() - 1, panel.getBottom() - 1));
    EXPECT_FALSE (editor->hitTest (panel.getX() - 1, panel.getY() + 100));
    EXPECT_FALSE (editor->hitTest (panel.getRight() - 1, panel.getBottom()));
    EXPECT_FALSE (editor->hitTest (10, 10));
}

TEST_F (ThemeEditorOnScreenTest, thePanelFollowsADragAndStaysInside)
{
    showEditor (1000, 700);
    const auto start = titlePoint();

    auto drag = pointer();
    drag.press (start);
    // The result is rounded to whole pixels: 550 - 100.4 = 449.6 gives 450, and 390 - 49.6 = 340.4
    // gives 340.
    drag.dragTo (start - juce::Point<float> (100.4f, 49.6f));
    EXPECT_EQ (panelOrigin(), juce::Point<int> (450, 340));

    // Offsets count from the point of the press, not from the previous drag event; one far outside
    // stops the panel at the editor's corner.
    drag.dragTo (start - juce::Point<float> (2000.0f, 2000.0f));
    EXPECT_EQ (panelOrigin(), juce::Point<int> (0, 0));
    drag.release();

    // The panel has moved, so the title row has to be located again before pressing on it.
    const auto restart = titlePoint();
    auto next = pointer(); // moves the panel from where it is, at once
    next.press (restart);
    next.dragTo (restart + juce::Point<float> (30.0f, 20.0f));
    EXPECT_EQ (panelOrigin(), juce::Point<int> (30, 20));

    next.dragTo (restart + juce::Point<float> (3000.0f, 3000.0f));
    // The far limit is the editor's size less the panel's: 1000 - 440 = 560 and 700 - 300 = 400.
    EXPECT_EQ (panelOrigin(), juce::Point<int> (560, 400));
    next.release();
}

TEST_F (ThemeEditorOnScreenTest, aDragNeverMovesThePanelOfAPanelSizedEditor)
{
    showEditor (440, 300);

    const auto start = titlePoint();

    // With both sizes equal the range of movement is 440 - 440 = 0 and 300 - 300 = 0, so a drag
    // either way leaves the panel at the origin and the same start point serves twice.
    for (const auto offset : { juce::Point<float> (-100.0f, -50.0f), juce::Point<float> (100.0f, 50.0f) })
    {
        auto drag = pointer();
        drag.press (start);
        drag.dragTo (start + offset);
        EXPECT_EQ (panelOrigin(), juce::Point<int> (0, 0));
        drag.release();
    }
}
