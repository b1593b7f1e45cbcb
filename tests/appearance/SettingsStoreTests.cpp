/*
 * Runs a SettingsStore against private user folders and checks where its file lives, what it makes
 * of missing, odd and broken contents, and what it writes. The flags are read from the file or the
 * locale once and then served from caches, so tests that need a new reading make another store or
 * call forgetCachedFlags. Saved values are checked through a separate PropertiesFile, which sees
 * the disk and not those caches.
 */
#include "AppearanceTest.h"

#include "SettingsStore.h"

namespace
{
juce::String settingsDocument (const juce::String& values)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>" + values + "</PROPERTIES>\n";
}

// The text goes into the attribute as it is, without escaping, so callers must not pass quotes,
// ampersands or angle brackets.
juce::String value (const juce::String& key, const juce::String& text)
{
    return "<VALUE name=\"" + key + "\" val=\"" + text + "\"/>";
}

// The keys and values the file holds now, read the way another process would.
juce::StringPairArray storedValues (const juce::File& file)
{
    juce::PropertiesFile properties (file, {});
    return properties.getAllProperties();
}
} // namespace

class SettingsStoreTest : public AppearanceTest
{
protected:
    SettingsStore store; // fresh caches, as in a newly started process
};

TEST_F (SettingsStoreTest, fileLivesInTheConfigFolderFromXdgConfigHomeElseDotConfig)
{
    EXPECT_EQ (store.openFile()->getFile(), folders.settingsFile());

    folders.environment.set ("XDG_CONFIG_HOME", {});
    // The same store answers with a new path after the environment changes, so openFile works the
    // folder out at each call.
    EXPECT_EQ (store.openFile()->getFile(), folders.home().getChildFile (".config/Orvalcanto/Zela.settings"));

    folders.environment.set ("XDG_CONFIG_HOME", "relative/config"); // not absolute: ignored
    EXPECT_EQ (store.openFile()->getFile(), folders.home().getChildFile (".config/Orvalcanto/Zela.settings"));
}

// The three locale variables in their order of precedence, and the language expected from them. An
// empty string stands for a variable that decides nothing.
struct LocaleCase
{
    std::string lcAll, lcMessages, lang;
    bool english;
};

void PrintTo (const LocaleCase& c, std::ostream* os)
{
    *os << "LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang;
}

class SettingsLocaleTest : public SettingsStoreTest, public ::testing::WithParamInterface<LocaleCase>
{
};

TEST_P (SettingsLocaleTest, firstRunLanguageFollowsTheLocaleAndWritesNothing)
{
    const auto& c = GetParam();
    folders.environment.set ("LC_ALL", c.lcAll);
    folders.environment.set ("LC_MESSAGES", c.lcMessages);
    folders.environment.set ("LANG", c.lang);

    EXPECT_EQ (store.isEnglish(), c.english);
    EXPECT_TRUE (store.tipsEnabled());
    // Reading the flags must not create the file: a language taken from the locale is not stored
    // as if the user had chosen it.
    EXPECT_FALSE (folders.settingsFile().exists());
}

// The first variable that is not empty decides: "es_CL" in LC_ALL wins over two English values,
// and "C" there gives English although LANG is Spanish. Just the language part counts, in either
// case, so "ES_mx" is Spanish and "eu_ES" is not.
INSTANTIATE_TEST_SUITE_P (Locales, SettingsLocaleTest,
                          ::testing::Values (LocaleCase { "", "", "es_ES.UTF-8", false },
                                             LocaleCase { "", "", "ES_mx", false },
                                             LocaleCase { "", "", "es", false },
                                             LocaleCase { "", "", "Es@euro", false },
                                             LocaleCase { "", "es_AR.UTF-8", "en_US.UTF-8", false },
                                             LocaleCase { "en_GB.UTF-8", "es_ES", "es_ES", true },
                                             LocaleCase { "es_CL", "en_US", "en_US", false },
                                             LocaleCase { "C", "", "es_ES", true },
                                             LocaleCase { "", "", "POSIX", true },
                                             LocaleCase { "", "", "C.UTF-8", true },
                                             LocaleCase { "", "", "eu_ES", true },
                                             LocaleCase { "", "", "", true }));

TEST_F (SettingsStoreTest, storedValuesOverrideTheLocaleAndNonZeroTipsCountAsOn)
{
    folders.environment.set ("LANG", "en_US.UTF-8");
    writeText (folders.settingsFile(), settingsDocument (value ("lang", "7") + value ("tips", "5")));

    EXPECT_FALSE (store.isEnglish()); // 7 is not 1: Spanish
    // The language cache keeps the number as stored, while the tips flag is reduced to 0 or 1: a
    // stored 5 is cached as 1.
    EXPECT_EQ (store.languageCache.load(), 7);
    EXPECT_TRUE (store.tipsEnabled());
    EXPECT_EQ (store.tipsCache.load(), 1);

    // A second store is needed because the first has both flags cached and would not notice the
    // new file.
    SettingsStore other;
    writeText (folders.settingsFile(), settingsDocument (value ("lang", "1") + value ("tips", "0")));
    EXPECT_TRUE (other.isEnglish());
    EXPECT_FALSE (other.tipsEnabled());
}

// -1 is a value like any other once read: it means Spanish, and the file is not read again.
TEST_F (SettingsStoreTest, aStoredMinusOneIsReadOnceAndMeansSpanish)
{
    folders.environment.set ("LANG", "en_US.UTF-8");
    writeText (folders.settingsFile(), settingsDocument (value ("lang", "-1")));

    EXPECT_FALSE (store.isEnglish());
    EXPECT_EQ (store.languageCache.load(), -1);

    writeText (folders.settingsFile(), settingsDocument (value ("lang", "1")));
    EXPECT_FALSE (store.isEnglish());

    // Dropping the caches makes the next question go back to the file, which by now holds 1.
    store.forgetCachedFlags();
    EXPECT_TRUE (store.isEnglish());
}

TEST_F (SettingsStoreTest, valuesThatAreNotIntegersTakeTheDefaults)
{
    // With a Spanish default, "1abc" read as far as its digits would wrongly give English. Text
    // read as 0 would show in the tips, which are on by default.
    folders.environment.set ("LANG", "es_ES.UTF-8");

    for (const auto* garbage : { "abc", "1abc", "", "99999999999999999999", "-" })
    {
        SettingsStore fresh;
        writeText (folders.settingsFile(), settingsDocument (value ("lang", garbage) + value ("tips", garbage)));
        EXPECT_FALSE (fresh.isEnglish()) << garbage;
        EXPECT_TRUE (fresh.tipsEnabled()) << garbage;
    }
}

TEST_F (SettingsStoreTest, brokenSettingsFilesReadAsDefaults)
{
    // With an English default, a lang of 0 picked out of a damaged file would show as Spanish.
    folders.environment.set ("LANG", "en_US");
    // The binary entries give their length because they contain zero bytes, at which a plain C
    // string would end. A changed entry needs its count changed too.
    const std::string broken[] { "not xml at all",
                                 "<PROPERTIES><VALUE name=\"lang\" val=\"0\"",
                                 "<OTHER><VALUE name=\"lang\" val=\"0\"/></OTHER>",
                                 std::string ("\x01\x02\x03\xff\0\xfe", 6),
                                 std::string ("PROP\xff\xff\xff\x7f\x01", 9), // binary format, absurd count
                                 std::string ("PROP\x01\0\0\0lang\0-\xbc\xc0\xff\xff\0", 19), // a value that is not UTF-8
                                 std::string ("PROP\x01\0\0\0lang\0-\xbc\xc0\xff\xff", 18), // the same, cut off
                                 std::string ("CPRP\x1f\x8b\x08\x00garbage", 15), // compressed, broken
                                 // a value held as an element whose text is followed by nested elements
                                 "<PROPERTIES><VALUE name=\"tips\"><c>a<d><e/></d></c></VALUE></PROPERTIES>" };

    for (const auto& bytes : broken)
    {
        SettingsStore fresh;
        ASSERT_TRUE (folders.settingsFile().getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (folders.settingsFile().replaceWithData (bytes.data(), bytes.size()));
        EXPECT_TRUE (fresh.isEnglish());
        EXPECT_TRUE (fresh.tipsEnabled());
    }
}

TEST_F (SettingsStoreTest, aFileDeclaringADtdIsSetAsideInsteadOfParsed)
{
    folders.environment.set ("LANG", "en_US");
    const auto file = folders.settingsFile();
    const juce::String recursive = "<?xml version=\"1.0\"?>\n<!DOCTYPE PROPERTIES [<!ENTITY e \"&e;\">]>\n"
                                   "<PROPERTIES><VALUE name=\"lang\" val=\"&e;\"/></PROPERTIES>\n";
    // The entity e is defined as itself, so expanding it would never finish.
    writeText (file, recursive);

    EXPECT_TRUE (store.isEnglish());   // the parser would recurse without end on the entity
    const auto setAside = file.getSiblingFile ("Zela.settings.broken");
    EXPECT_EQ (setAside.loadFileAsString(), recursive);

    // Setting the file aside frees its name, so the next save starts a new file there and leaves
    // the old contents in the .broken one.
    store.storeFlag (store.tipsCache, "tips", 0);
    EXPECT_EQ (storedValues (file)["tips"], "0");
}

TEST_F (SettingsStoreTest, everyFileSetAsideIsKeptUnderItsOwnNumber)
{
    folders.environment.set ("LANG", "en_US");
    const auto file = folders.settingsFile();
    const auto withDtd = [] (int n)
    { return "<?xml version=\"1.0\"?>\n<!DOCTYPE PROPERTIES []>\n<PROPERTIES><!-- " + juce::String (n) + " --></PROPERTIES>\n"; };

    for (int n = 0; n < 3; ++n)
    {
        // A new store each round, since one that has cached its language would not open the next
        // file.
        SettingsStore fresh;
        writeText (file, withDtd (n));
        EXPECT_TRUE (fresh.isEnglish());
    }

    // The oldest file keeps the plain .broken name and later ones count up from .1, so none
    // overwrites an earlier one.
    EXPECT_EQ (file.getSiblingFile ("Zela.settings.broken").loadFileAsString(), withDtd (0));
    EXPECT_EQ (file.getSiblingFile ("Zela.settings.broken.1").loadFileAsString(), withDtd (1));
    EXPECT_EQ (file.getSiblingFile ("Zela.settings.broken.2").loadFileAsString(), withDtd (2));
}

TEST_F (SettingsStoreTest, eachFlagChangeIsCachedAndSavedAtOnce)
{
    folders.environment.set ("LANG", "es_ES");
    ASSERT_FALSE (store.isEnglish());

    store.storeFlag (store.languageCache, "lang", 1);
    EXPECT_TRUE (store.isEnglish());
    EXPECT_EQ (storedValues (folders.settingsFile())["lang"], "1");

    // Switches the way a user's click would, from the cached value: English is on, so 0 is stored.
    store.storeFlag (store.languageCache, "lang", store.isEnglish() ? 0 : 1);
    EXPECT_FALSE (store.isEnglish());
    EXPECT_EQ (storedValues (folders.settingsFile())["lang"], "0");

    store.storeFlag (store.tipsCache, "tips", 0);
    EXPECT_FALSE (store.tipsEnabled());
    store.storeThemeFileName ("Oscuro.octema");

    const auto values = storedValues (folders.settingsFile());
    // Three separate saves leave three keys, so each one keeps what the others wrote.
    EXPECT_EQ (values.size(), 3);
    EXPECT_EQ (values["tips"], "0");
    EXPECT_EQ (values["temaPropio"], "Oscuro.octema");
}

TEST_F (SettingsStoreTest, cachedFlagsSurviveChangesAndDeletionOfTheFileUntilRestart)
{
    writeText (folders.settingsFile(), settingsDocument (value ("lang", "1") + value ("tips", "0") + value ("temaPropio", "A.octema")));
    // These first readings fill both caches. They must come before the file is changed, or the
    // test would read the new values.
    ASSERT_TRUE (store.isEnglish());
    ASSERT_FALSE (store.tipsEnabled());

    writeText (folders.settingsFile(), settingsDocument (value ("lang", "0") + value ("tips", "1")));
    EXPECT_TRUE (store.isEnglish());
    ASSERT_TRUE (folders.settingsFile().deleteFile());
    EXPECT_TRUE (store.isEnglish());
    EXPECT_FALSE (store.tipsEnabled());

    store.storeFlag (store.tipsCache, "tips", 1);
    const auto values = storedValues (folders.settingsFile());
    // Just the flag being stored is written to the new file. The cached language and the old theme
    // name do not return to it, though the language still holds in memory.
    EXPECT_EQ (values.size(), 1);
    EXPECT_EQ (values["tips"], "1");
    EXPECT_TRUE (store.isEnglish());
}

TEST_F (SettingsStoreTest, aSettingsPathThatCannotBeWrittenKeepsTheCachedValue)
{
    ASSERT_TRUE (folders.settingsFile().createDirectory()); // a folder where the file should be

    // Neither save can succeed with a folder in the way. The language must change in memory all
    // the same, and the folder must not be replaced by a file.
    store.storeFlag (store.languageCache, "lang", 0);
    store.storeThemeFileName ("X.octema");

    EXPECT_FALSE (store.isEnglish());
    EXPECT_TRUE (folders.settingsFile().isDirectory());
}
