/*
 * Tests for letters by Unicode through the means each platform offers, leaving the process locale
 * unchanged.
 */
#include "Alphabetic.h"

#include <cwctype>

#if JUCE_WINDOWS
bool isAlphabetic (juce::juce_wchar character)
{
    // The Windows runtime classifies wide characters by Unicode in every locale.
    return std::iswalpha (static_cast<wint_t> (character)) != 0;
}
#else
#include <locale.h>

bool isAlphabetic (juce::juce_wchar character)
{
    // Created on the first call and then kept; where C.UTF-8 does not exist, the current locale
    // decides.
    static const locale_t utf8 = newlocale (LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t> (nullptr));

    if (utf8 == static_cast<locale_t> (nullptr))
        return std::iswalpha (static_cast<wint_t> (character)) != 0;

    return iswalpha_l (static_cast<wint_t> (character), utf8) != 0;
}
#endif
