/*
 * Checks how numbers are written in Spanish and English and how typed text is read back. The
 * formatting cases switch the stored language within one test, so the separator has to follow the
 * setting at the time of the call. Parsing accepts either separator whatever the language, which
 * is why its fixture needs neither the settings nor the private folders.
 */
#include "EditorTest.h"

#include "NumberFormat.h"

namespace
{
// Test texts use "-" for U+2212 MINUS SIGN, which is what the plug-in writes.
std::string shown (const juce::String& text)
{
    return text.replace (juce::String::charToString ((juce::juce_wchar) 0x2212), "-").toStdString();
}
} // namespace

struct SignedCase
{
    double value;
    int decimals;
    // Expected from formatSigned; the text for formatNumber is derived from it.
    const char* spanish;
    const char* english;
};

void PrintTo (const SignedCase& c, std::ostream* os)
{
    *os << c.value << " with " << c.decimals << " decimals";
}

class FormatSignedTest : public EditorTest, public ::testing::WithParamInterface<SignedCase>
{
};

TEST_P (FormatSignedTest, writesTheLanguagesSeparatorAndASignOnlyOnNonZeroNumbers)
{
    const auto& c = GetParam();

    setEnglish (false);
    EXPECT_EQ (shown (formatSigned (c.value, c.decimals)), c.spanish);
    // The two functions differ only in the plus: "+96,00" must come out as "96,00", while "-12,00"
    // and "0,00" stay as they are.
    EXPECT_EQ (shown (formatNumber (c.value, c.decimals)), juce::String (c.spanish).trimCharactersAtStart ("+").toStdString());

    setEnglish (true);
    EXPECT_EQ (shown (formatSigned (c.value, c.decimals)), c.english);
}

// The sign belongs to the rounded number, so -0.5 without decimals is a bare "0". With decimals,
// halves move away from zero on both sides: 0.125 gives 0,13 and -0.125 gives -0,13. Thousands are
// not grouped.
INSTANTIATE_TEST_SUITE_P (Values, FormatSignedTest, ::testing::Values (
    SignedCase { 96.0, 2, "+96,00", "+96.00" },       // 2 ms at 48 kHz, in samples
    SignedCase { 2.0, 3, "+2,000", "+2.000" },
    SignedCase { 2.0 * 34.3, 1, "+68,6", "+68.6" },
    SignedCase { 0.0, 2, "0,00", "0.00" },
    SignedCase { 0.0, 3, "0,000", "0.000" },
    SignedCase { 0.0, 1, "0,0", "0.0" },
    SignedCase { -12.0, 2, "-12,00", "-12.00" },
    SignedCase { -0.25, 3, "-0,250", "-0.250" },
    SignedCase { -0.25 * 34.3, 1, "-8,6", "-8.6" },
    SignedCase { -480.0, 2, "-480,00", "-480.00" },
    SignedCase { 0.004, 2, "0,00", "0.00" },          // rounds to zero: no sign either way
    SignedCase { -0.004, 2, "0,00", "0.00" },
    SignedCase { 0.005, 2, "+0,01", "+0.01" },        // halves round up
    SignedCase { 0.125, 2, "+0,13", "+0.13" },
    SignedCase { -0.125, 2, "-0,13", "-0.13" },
    SignedCase { 2.5, 0, "+2", "+2" },                // without decimals, halves go to even
    SignedCase { 3.5, 0, "+4", "+4" },
    SignedCase { -0.5, 0, "0", "0" },
    SignedCase { 1234567.0, 1, "+1234567,0", "+1234567.0" },
    SignedCase { -3.2, 1, "-3,2", "-3.2" }));

struct ParseCase
{
    const char* typed;
    // Empty when the text holds no digit to read.
    std::optional<double> expected;
};

void PrintTo (const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.typed << '"';
}

class ParseNumberTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P (ParseNumberTest, readsEitherMinusAndEitherSeparatorIgnoringOtherCharacters)
{
    const auto& c = GetParam();
    // The bytes of U+2212 are outside ASCII, which is what juce::String expects of a plain char
    // pointer, so the encoding is named here.
    const auto parsed = parseNumber (juce::CharPointer_UTF8 (c.typed));

    ASSERT_EQ (parsed.has_value(), c.expected.has_value());

    // The assertion above has made both sides full or both empty, so testing one is enough before
    // reading the two.
    if (c.expected)
    {
        EXPECT_DOUBLE_EQ (*parsed, *c.expected);
    }
}

// Stray characters go first, then reading runs from the front until something no longer fits: "1
// 000" gives 1000, while "12-4" ends at the inner minus and gives 12.
INSTANTIATE_TEST_SUITE_P (Texts, ParseNumberTest, ::testing::Values (
    ParseCase { "48", 48.0 },
    ParseCase { "\xe2\x88\x92" "3,5", -3.5 },         // U+2212
    ParseCase { "-3,5", -3.5 },
    ParseCase { "-3.5", -3.5 },
    ParseCase { "+2", 2.0 },
    ParseCase { ",5", 0.5 },
    ParseCase { "2,5 ms", 2.5 },
    ParseCase { "ms 2,5", 2.5 },
    ParseCase { "1 000", 1000.0 },
    ParseCase { "1.2.3", 1.2 },                       // reading stops at the second point
    ParseCase { "12-4", 12.0 },
    ParseCase { "1e3", 13.0 },                        // letters are dropped before reading
    ParseCase { "99999999999999999999", 1e20 },
    ParseCase { "abc", std::nullopt },
    ParseCase { "", std::nullopt },
    ParseCase { "-", std::nullopt },
    ParseCase { "\xe2\x88\x92", std::nullopt },
    ParseCase { "+-.,", std::nullopt }));
