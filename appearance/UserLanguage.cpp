#include "UserLanguage.h"

#include <cstdlib>

#if JUCE_WINDOWS
juce::String userLanguageName()
{
    // GetLocaleInfoW with LOCALE_USER_DEFAULT and LOCALE_SISO639LANGNAME, "en" when it fails.
    return juce::SystemStats::getUserLanguage();
}
#else
namespace
{
// The locale that decides the language of messages, in POSIX precedence.
juce::String messagesLocale()
{
    for (const auto* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if (const auto* value = std::getenv (name); value != nullptr && *value != 0)
            return juce::String::fromUTF8 (value);

    return {};
}
} // namespace

juce::String userLanguageName()
{
    // language[_territory][.codeset][@modifier]
    const auto language = messagesLocale().initialSectionNotContaining ("_.@");

    if (language.isEmpty() || language == "C" || language == "POSIX")
        return "en";

    return language;
}
#endif
