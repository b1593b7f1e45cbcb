// Typed delay values: any text a user can type into a delay field (valid UTF-8) is read by
// parseNumber without harm and never as NaN; committed in a field of each unit (milliseconds,
// samples at 8 to 384 kHz, centimetres), it writes a finite delay within -10 to +10 ms or nothing.
// The input's first eight bytes are also read as a number that formatNumber writes and
// parseNumber reads back to the same value at the written precision.

#include "JuceGui.h"
#include "NumberFormat.h"
#include "ValueField.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr double centimetresPerMs = 34.3;   // as the editor's centimetre field: sound travels 343 m/s

void check (bool condition, const char* what, const juce::String& text)
{
    if (! condition)
    {
        std::fprintf (stderr, "%s: \"%s\"\n", what, text.toRawUTF8());
        std::abort();
    }
}

/** Commits text in a field whose unit has unitsPerMs units in a millisecond. */
void commitInField (const juce::String& text, double unitsPerMs)
{
    ValueField field;
    double stored = 0.0;
    field.readValue = [&stored] { return stored; };
    field.writeValue = [&] (double ms) {
        check (std::isfinite (ms) && std::abs (ms) <= 10.0, "typed entry wrote a delay out of range", text);
        stored = ms;
    };
    field.onGesture = [] (bool) {};
    field.formatValue = [unitsPerMs] (double ms) { return formatNumber (ms * unitsPerMs, 2); };
    field.toValue = [unitsPerMs] (double value) { return value / unitsPerMs; };
    field.setText (text, juce::sendNotificationSync);
}

void checkFormattedNumberReadsBack (const std::uint8_t* data, size_t size)
{
    double value;
    if (size < sizeof (value))
        return;

    std::memcpy (&value, data, sizeof (value));
    if (! std::isfinite (value) || std::abs (value) > 1.0e9)
        return;

    for (int decimals = 0; decimals <= 3; ++decimals)
    {
        const auto text = formatNumber (value, decimals);
        const auto read = parseNumber (text);
        check (read.has_value() && std::abs (*read - value) <= 0.5 * std::pow (10.0, -decimals) * (1.0 + 1.0e-9) + 1.0e-9 * std::abs (value),
               "a formatted number reads back differently", text);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    zela::fuzz::startJuceGui();

    checkFormattedNumberReadsBack (data, size);

    const auto* characters = reinterpret_cast<const char*> (data);
    if (! juce::CharPointer_UTF8::isValidString (characters, (int) size))
        return 0;

    const auto text = juce::String::fromUTF8 (characters, (int) size);
    if (const auto value = parseNumber (text))
        check (! std::isnan (*value), "parseNumber read NaN", text);

    for (const double unitsPerMs : { 1.0, 8.0, 48.0, 384.0, centimetresPerMs })
        commitInField (text, unitsPerMs);
    return 0;
}
