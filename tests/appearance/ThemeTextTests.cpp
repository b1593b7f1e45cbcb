/*
 * Table tests for the two pieces of text a theme carries: colours as hex digits and names that
 * become file names. One table feeds parseThemeColour, where an empty optional marks text that
 * must be refused, and another gives legalThemeName a typed name with its cleaned form.
 * formatThemeColour is checked apart, as the way back from a colour to text.
 */
#include "ThemeColour.h"
#include "ThemeName.h"

#include <gtest/gtest.h>

struct ColourCase
{
    const char* text;
    std::optional<juce::uint32> argb;
};

// GoogleTest finds PrintTo through the type's namespace and uses it to show the parameter. Without
// it a case would appear as raw bytes.
void PrintTo (const ColourCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseThemeColourTest : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P (ParseThemeColourTest, acceptsExactlySixHexDigits)
{
    const auto& c = GetParam();
    const auto colour = parseThemeColour (c.text);

    // This has to be an ASSERT: it ends the test on a mismatch, so the optional is never read
    // below while empty.
    ASSERT_EQ (colour.has_value(), c.argb.has_value()) << c.text;

    if (c.argb.has_value())
    {
        EXPECT_EQ (colour->getARGB(), *c.argb) << c.text;
    }
}

// Space around the text is trimmed and one leading hash is optional; then exactly six hex digits
// must remain, and the alpha becomes ff. "0x3cc8" and "-3cc8b" do have six characters, but a
// prefix or sign that a number parser might take is refused.
INSTANTIATE_TEST_SUITE_P (Table, ParseThemeColourTest,
                          ::testing::Values (ColourCase { "#3cc8b4", 0xFF3CC8B4u },
                                             ColourCase { "#3CC8B4", 0xFF3CC8B4u },
                                             ColourCase { "3cC8b4", 0xFF3CC8B4u },
                                             ColourCase { "  #0c1112\t\n", 0xFF0C1112u },
                                             ColourCase { "000000", 0xFF000000u },
                                             ColourCase { "#ffffff", 0xFFFFFFFFu },
                                             ColourCase { "#3cc8b", std::nullopt },
                                             ColourCase { "#ff3cc8b4", std::nullopt },
                                             ColourCase { "#fff", std::nullopt },
                                             ColourCase { "##3cc8b4", std::nullopt },
                                             ColourCase { "# 3cc8b4", std::nullopt },
                                             ColourCase { "0x3cc8", std::nullopt },
                                             ColourCase { "#3cc8bg", std::nullopt },
                                             ColourCase { "-3cc8b", std::nullopt },
                                             ColourCase { "#", std::nullopt },
                                             ColourCase { "", std::nullopt }));

TEST (FormatThemeColour, writesHashAndSixLowerCaseDigitsWithoutAlpha)
{
    EXPECT_EQ (formatThemeColour (juce::Colour (0xFF3CC8B4u)), "#3cc8b4");
    EXPECT_EQ (formatThemeColour (juce::Colour (0xFF0C1112u)), "#0c1112");
    // The alpha of zero is dropped and the value is padded with zeros to six digits.
    EXPECT_EQ (formatThemeColour (juce::Colour (0x00000001u)), "#000001");
}

struct NameCase
{
    const char* typed;
    const char* cleaned;
};

void PrintTo (const NameCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class LegalThemeNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P (LegalThemeNameTest, removesWhatAFileNameCannotHold)
{
    // Both sides are decoded from UTF-8, so that the two bytes of an accented letter count as one
    // character.
    EXPECT_EQ (legalThemeName (juce::String::fromUTF8 (GetParam().typed)), juce::String::fromUTF8 (GetParam().cleaned));
}

// Separators and reserved characters are removed, not replaced, so "a/b" becomes "ab". Dots and
// spaces go from the end even when mixed, as in "Noche... . ", while inner and leading dots stay.
// The last case cuts 63 characters to 60. A name made only of dots comes out empty, which callers
// must expect. The literal with the accent is split because the "a" after it would be read as part
// of the hex escape.
INSTANTIATE_TEST_SUITE_P (Table, LegalThemeNameTest,
                          ::testing::Values (NameCase { "Oscuro", "Oscuro" },
                                             NameCase { "  Mi tema  ", "Mi tema" },
                                             NameCase { "a/b\\c:d?e*f", "abcdef" },
                                             NameCase { "Noche... . ", "Noche" },
                                             NameCase { "../../etc/passwd", "....etcpasswd" },
                                             NameCase { "C:\\Temas\\x", "CTemasx" },
                                             NameCase { "<a|b>\"c\"", "abc" },
                                             NameCase { "Verano 2.0", "Verano 2.0" },
                                             NameCase { "Se\xc3\xb1" "al", "Se\xc3\xb1" "al" },
                                             NameCase { "...", "" },
                                             NameCase { "", "" },
                                             NameCase { "123456789012345678901234567890123456789012345678901234567890XYZ",
                                                        "123456789012345678901234567890123456789012345678901234567890" }));
