/*
 * Chooses between the two literals by the settings store's language flag.
 */
#include "TextPair.h"

#include "SettingsStore.h"

juce::String TextPair::text() const
{
    return juce::String (juce::CharPointer_UTF8 (settings.isEnglish() ? english : spanish));
}
