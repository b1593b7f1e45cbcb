#include "JsonObjectLine.h"

#include <charconv>
#include <cmath>

namespace zela::align
{

void JsonObjectLine::addRaw (const char* name, const juce::String& json)
{
    fields << (fields.isEmpty() ? "" : ", ") << juce::JSON::toString (juce::String (name)) << ": " << json;
}

void JsonObjectLine::add (const char* name, double value)
{
    // Shortest round trip: 48000 for 48000.0, -7.0000019073486328 where that is the double.
    char digits[32];
    const auto written = std::to_chars (digits, digits + sizeof (digits), value);
    addRaw (name, std::isfinite (value) ? juce::String (digits, (size_t) (written.ptr - digits)) : juce::String ("null"));
}

void JsonObjectLine::add (const char* name, int value)
{
    addRaw (name, juce::String (value));
}

void JsonObjectLine::add (const char* name, bool value)
{
    addRaw (name, value ? "true" : "false");
}

void JsonObjectLine::add (const char* name, const juce::String& value)
{
    addRaw (name, juce::JSON::toString (value));
}

juce::String JsonObjectLine::text() const
{
    return "{" + fields + "}";
}

} // namespace zela::align
