/*
 * Reduces a typed theme name to a short, legal file stem.
 */
#include "ThemeName.h"

juce::String legalThemeName (const juce::String& name)
{
    return juce::File::createLegalFileName (name.trim())
        .trimCharactersAtEnd (". ")
        .substring (0, maxThemeNameLength);
}
