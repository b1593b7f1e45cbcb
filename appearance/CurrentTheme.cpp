/*
 * Keeps the active theme's file name in one static shared by callers.
 */
#include "CurrentTheme.h"

juce::String& currentThemeFileName()
{
    static juce::String fileName;
    return fileName;
}

Theme snapshotTheme()
{
    return { currentThemeFileName().upToLastOccurrenceOf (".", false, false), currentPalette };
}
