#pragma once

#include <juce_core/juce_core.h>

/** One user-visible text in English and in Spanish (UTF-8 literals). */
struct TextPair
{
    const char* english;
    const char* spanish;

    /** The text in the language in force, asked of the settings store at every call. */
    juce::String text() const;
};
