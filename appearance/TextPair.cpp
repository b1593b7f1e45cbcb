#include "TextPair.h"

#include "SettingsStore.h"

juce::String TextPair::text() const
{
    return text (settings.isEnglish());
}

juce::String TextPair::text (bool inEnglish) const
{
    return juce::String (juce::CharPointer_UTF8 (inEnglish ? english : spanish));
}
