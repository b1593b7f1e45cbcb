#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace zela::align
{

/**
    One JSON object on one line, field by field in the order added: {"a": 1, "b": "x"}. Numbers
    are written with the fewest digits that read back as the very same double, so that a reader
    gets the estimate to the last bit; strings are escaped as JUCE's JSON writer escapes them.
*/
class JsonObjectLine
{
public:
    void add (const char* name, double value);
    void add (const char* name, int value);
    void add (const char* name, bool value);
    void add (const char* name, const juce::String& value);
    void add (const char* name, const char* value) = delete;   // would be taken for a bool

    /** The object, braces included. */
    juce::String text() const;

private:
    void addRaw (const char* name, const juce::String& json);

    juce::String fields;
};

} // namespace zela::align
