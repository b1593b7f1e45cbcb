/*
 * Checks reading and writing of theme files on disk. readThemeFile() returns an optional that is
 * empty for whatever it refuses, and writeThemeFile() reports success as a bool. A parameterised
 * suite feeds it documents to settle which content counts as a theme, and separate tests cover the
 * size limit and things that are not regular files. The writing tests look at the exact text first
 * and then read the file back, so both directions have to agree.
 */
#include "AppearanceTest.h"
#include "ThemeDocuments.h"

#include "ThemeFile.h"

#include <sys/stat.h>

namespace
{
// Works for lengths up to 100, the size of the repeated text. The varied letters show which part
// of a name was kept: nameOf (80) cut to its first 60 characters equals nameOf (60).
juce::String nameOf (int length)
{
    return juce::String::repeatedString ("abcdefghij", 10).substring (0, length);
}
} // namespace

struct ReadCase
{
    const char* what;
    juce::String document;
    // An empty string here is still a valid theme, one whose name is empty.
    std::optional<juce::String> name; // nothing: not a theme
    // The default is the Turquesa accent, so only a case that reads back another accent has to
    // give one.
    juce::uint32 accent = 0xFF3CC8B4u;
};

void PrintTo (const ReadCase& c, std::ostream* os) { *os << c.what; }

class ReadThemeFileTest : public AppearanceTest, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P (ReadThemeFileTest, validatesTheDocument)
{
    const auto& c = GetParam();
    // The stem "Archivo" is what the case without a "nombre" attribute expects as its name.
    const auto file = folders.themes().getChildFile ("Archivo.octema");
    writeText (file, c.document);

    const auto theme = readThemeFile (file);

    // Stops the test on a mismatch, so inside the block below both optionals are known to hold a
    // value.
    ASSERT_EQ (theme.has_value(), c.name.has_value()) << c.what;

    if (theme.has_value())
    {
        EXPECT_EQ (theme->name, *c.name) << c.what;
        EXPECT_EQ (theme->colours.acento.getARGB(), c.accent) << c.what;
        // These are the first and last colours in the document, so together with the accent they
        // would reveal roles read in the wrong order.
        EXPECT_EQ (theme->colours.fondo.getARGB(), 0xFF0C1112u) << c.what;
        EXPECT_EQ (theme->colours.secundario.getARGB(), 0xFF82908Fu) << c.what;
    }
}

// A missing "nombre" falls back to the file's stem, while an empty one stays empty, and a long one
// is cut to 60 characters. A colour needs exactly six digits in either case; the "#" may be left
// out and spaces around it are ignored. Attribute and root names must match in case, and unknown
// attributes do no harm.
INSTANTIATE_TEST_SUITE_P (
    Documents, ReadThemeFileTest,
    ::testing::Values (
        ReadCase { "plain", themeWithAccent ("3cc8b4", "Oscuro"), "Oscuro" },
        ReadCase { "upper case", themeWithAccent ("A0B1C2"), "Prueba", 0xFFA0B1C2u },
        ReadCase { "no hash", themeDocument ("nombre=\"N\" " + turquesaAttributes().replace ("\"#3cc8b4\"", "\"3cc8b4\"")), "N" },
        ReadCase { "spaces", themeDocument ("nombre=\"N\" " + turquesaAttributes().replace ("\"#3cc8b4\"", "\"  #3cc8b4 \"")), "N" },
        ReadCase { "five digits", themeWithAccent ("3cc8b"), std::nullopt },
        ReadCase { "eight digits", themeWithAccent ("ff3cc8b4"), std::nullopt },
        ReadCase { "missing role", themeDocument (turquesaAttributes().replace ("secundario=\"#82908f\"", "")), std::nullopt },
        ReadCase { "role in other case", themeDocument (turquesaAttributes().replace ("secundario=", "Secundario=")), std::nullopt },
        ReadCase { "missing name", themeDocument (turquesaAttributes()), "Archivo" },
        ReadCase { "empty name", themeDocument ("nombre=\"\" " + turquesaAttributes()), "" },
        ReadCase { "80-character name", themeDocument ("nombre=\"" + nameOf (80) + "\" " + turquesaAttributes()), nameOf (60) },
        ReadCase { "UTF-8 name", themeDocument (juce::String::fromUTF8 ("nombre=\"Se\xc3\xb1" "al\" ") + turquesaAttributes()), juce::String::fromUTF8 ("Se\xc3\xb1" "al") },
        ReadCase { "unknown attributes", themeDocument ("extra=\"1\" nombre=\"N\" " + turquesaAttributes()), "N" },
        ReadCase { "root in other case", themeDocument (turquesaAttributes(), "Octema"), std::nullopt },
        ReadCase { "other root", themeDocument (turquesaAttributes(), "THEME"), std::nullopt },
        ReadCase { "not XML", "fondo=#0c1112", std::nullopt },
        ReadCase { "cut short", "<OCTEMA fondo=\"#0c1112\" panel=\"#13", std::nullopt },
        ReadCase { "empty file", "", std::nullopt },
        // The framework's parser expands this entity into itself until the stack runs out.
        ReadCase { "self-referencing entity",
                   "<?xml version=\"1.0\"?><!DOCTYPE OCTEMA [<!ENTITY e \"&ee;\">]>"
                       "<OCTEMA nombre=\"&e;\" " + turquesaAttributes() + "/>",
                   std::nullopt },
        ReadCase { "external entity",
                   "<!DOCTYPE OCTEMA SYSTEM \"/etc/passwd\"><OCTEMA nombre=\"&x;\" " + turquesaAttributes() + "/>",
                   std::nullopt }));

TEST_F (AppearanceTest, themeFilesAreReadUpTo65536BytesOnly)
{
    const auto document = themeWithAccent ("3cc8b4");
    // Spaces after the root element keep the XML valid, so the two files differ only in size. The
    // document is plain ASCII, so its length in characters is also its length in bytes.
    const auto padded = [&] (int size) { return document + juce::String::repeatedString (" ", size - document.length()); };

    const auto atLimit = folders.themes().getChildFile ("Limite.octema");
    const auto overLimit = folders.themes().getChildFile ("Grande.octema");
    writeText (atLimit, padded (65536));
    writeText (overLimit, padded (65537));
    // Confirms that the file on disk is just one byte over the limit.
    ASSERT_EQ (overLimit.getSize(), 65537);

    EXPECT_TRUE (readThemeFile (atLimit).has_value());
    EXPECT_FALSE (readThemeFile (overLimit).has_value());
}

TEST_F (AppearanceTest, onlyRegularFilesAreRead)
{
    const auto folder = folders.themes().getChildFile ("Carpeta.octema");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto pipe = folders.themes().getChildFile ("Tubo.octema");
    // Opening a pipe to read normally blocks until something opens it to write, so a plain open
    // would hang the test. Mode 0600 lets the owner read it, which rules out permissions as the
    // cause of the refusal.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    EXPECT_FALSE (readThemeFile (folder).has_value());
    EXPECT_FALSE (readThemeFile (pipe).has_value()); // must not wait for a writer
    EXPECT_FALSE (readThemeFile (folders.themes().getChildFile ("Nada.octema")).has_value());
    EXPECT_FALSE (readThemeFile (juce::File()).has_value());
}

TEST_F (AppearanceTest, writingSetsAttributesInOrderWithExactColourText)
{
    Theme theme { "Mi tema", turquesaPalette };
    // Needs zero padding and lower case: the value must be written as "#00000a", not "#a" or
    // "#00000A".
    theme.colours.secundario = juce::Colour (0xFF00000Au);
    const auto file = folders.themes().getChildFile ("Mi tema.octema");

    ASSERT_TRUE (writeThemeFile (theme, file)); // creates the missing folders

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    const auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "OCTEMA");
    EXPECT_EQ (root->getNumChildElements(), 0);

    // Names and values alternate in one flat list, so a single comparison covers the attributes'
    // order, spelling and number.
    const juce::StringArray expected { "version", "1", "nombre", "Mi tema",
                                       "fondo", "#0c1112", "panel", "#131a1b", "placa", "#1f2a2b",
                                       "acento", "#3cc8b4", "destacado", "#d9c9a3", "texto", "#e9e4d8",
                                       "rotulos", "#82908f", "secundario", "#00000a" };
    juce::StringArray written;

    for (int i = 0; i < root->getNumAttributes(); ++i)
    {
        written.add (root->getAttributeName (i));
        written.add (root->getAttributeValue (i));
    }

    EXPECT_EQ (written, expected);

    const auto readBack = readThemeFile (file);
    ASSERT_TRUE (readBack.has_value());
    EXPECT_EQ (readBack->name, "Mi tema");
    EXPECT_TRUE (readBack->colours == theme.colours);
}

TEST_F (AppearanceTest, writingReplacesAnExistingFileAndReportsFailure)
{
    const auto file = folders.themes().getChildFile ("Igual.octema");
    // The old text is 12 × 1000 = 12000 characters, longer than a theme, so any remainder left
    // after the new content would break the parse.
    writeText (file, juce::String::repeatedString ("old content ", 1000));

    ASSERT_TRUE (writeThemeFile ({ "Nuevo", turquesaPalette }, file));
    const auto theme = readThemeFile (file);
    ASSERT_TRUE (theme.has_value());
    EXPECT_EQ (theme->name, "Nuevo");

    // A regular file stands where the parent folder would have to be, so the folder cannot be
    // created.
    const auto blocker = folders.documents().getChildFile ("Archivo");
    writeText (blocker, "a file where a folder is needed");
    EXPECT_FALSE (writeThemeFile ({ "X", turquesaPalette }, blocker.getChildFile ("X.octema")));
    // The themes folder exists by now, because the first file was written into it, so the target
    // itself is a directory.
    EXPECT_FALSE (writeThemeFile ({ "X", turquesaPalette }, folders.themes())); // a folder
}
