/*
 * Checks where theme files live, which files are listed and in what order, and that a stored name
 * cannot lead out of the folder.
 */
#include "AppearanceTest.h"

#include "ThemesFolder.h"

TEST_F (AppearanceTest, themesFolderIsOrvalcantoTemasInTheDocumentsFolder)
{
    EXPECT_EQ (themesFolder(), folders.themes());
    EXPECT_TRUE (listThemeFiles().isEmpty());
    EXPECT_FALSE (folders.themes().exists()); // listing does not create it
}

TEST_F (AppearanceTest, listingTakesThemeFilesOnlyInNaturalCaseInsensitiveOrder)
{
    // Contents do not matter for the listing, so "x" will do. Other extensions, files in
    // subfolders and the directory made below are left out. Numbers compare by value, which puts 2
    // before 10.
    for (const auto* name : { "Tema 10.octema", "tema 2.octema", "Tema 1.octema", "alfa.octema", "notas.txt",
                              "Sub/dentro.octema", "Beta.octema.bak" })
        writeText (folders.themes().getChildFile (name), "x");

    ASSERT_TRUE (folders.themes().getChildFile ("Carpeta.octema").createDirectory().wasOk());

    juce::StringArray names;

    for (const auto& file : listThemeFiles())
        names.add (file.getFileName());

    EXPECT_EQ (names, juce::StringArray ({ "alfa.octema", "Tema 1.octema", "tema 2.octema", "Tema 10.octema" }));
}

TEST_F (AppearanceTest, themeFileNamesNeverLeaveTheThemesFolder)
{
    // getChildFile takes a path starting with "~" or "/" as absolute and would drop the parent
    // folder, so these names need handling of their own.
    for (const auto* name : { "~", "~root", "~/x.octema", "/etc/passwd" })
        EXPECT_TRUE (themeFileNamed (name).isAChildOf (folders.themes())) << name;

    EXPECT_EQ (themeFileNamed ("Oscuro.octema"), folders.themes().getChildFile ("Oscuro.octema"));
}
