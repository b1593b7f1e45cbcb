/*
 * Creates the text fonts and measures text with the font API of the JUCE version in use. Each
 * function has two branches, so a change of look made in one has to be repeated in the other.
 */
#include "Fonts.h"

// juce::FontOptions only exists from JUCE 8 on, which in turn deprecates the older constructors.

juce::Font boldFont (float height)
{
   #if JUCE_MAJOR_VERSION < 8
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::bold);
   #else
    // FontOptions given only a height uses the default sans-serif typeface.
    return juce::Font (juce::FontOptions (height).withStyle ("Bold"));
   #endif
}

juce::Font plainFont (float height)
{
   #if JUCE_MAJOR_VERSION < 8
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain);
   #else
    return juce::Font (juce::FontOptions (height));
   #endif
}

float textWidth (const juce::Font& font, const juce::String& text)
{
   #if JUCE_MAJOR_VERSION < 8
    return font.getStringWidthFloat (text);
   #else
    return juce::GlyphArrangement::getStringWidth (font, text);
   #endif
}
