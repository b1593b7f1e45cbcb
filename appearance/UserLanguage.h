#pragma once

#include <juce_core/juce_core.h>

/** The ISO 639 language name of the user's default locale ("es", "en"...), or "en" when the
    system gives none. On Windows it is the user-default locale; on other systems the first
    non-empty of LC_ALL, LC_MESSAGES and LANG, where "C" and "POSIX" count as English. */
juce::String userLanguageName();
