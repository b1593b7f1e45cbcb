#pragma once

#include <juce_core/juce_core.h>

/** The wide-character alphabetic test, independent of the host's locale: "Ø" and "ñ" are letters
    even in a process that runs with the "C" locale, which knows only ASCII letters. */
bool isAlphabetic (juce::juce_wchar character);
