#include "StatusText.h"

#include "AlignResultText.h"
#include "EditorLayout.h"
#include "Fonts.h"

namespace
{
float statusWidth()
{
    return (float) layout::statusArea.getWidth();
}

// Each word on the current line while it fits, else on a new one.
juce::StringArray wrapGreedily (const juce::StringArray& words, const juce::Font& font, float width)
{
    juce::StringArray lines;

    for (const auto& word : words)
    {
        if (! lines.isEmpty() && textWidth (font, lines[lines.size() - 1] + " " + word) <= width)
            lines.getReference (lines.size() - 1) << " " << word;
        else
            lines.add (word);
    }

    return lines;
}

// As few lines as within width, wrapped at the narrowest width that still needs no more of them.
juce::StringArray wrapEvenly (const juce::String& line, const juce::Font& font, float width)
{
    auto words = juce::StringArray::fromTokens (line, " ", "");
    words.removeEmptyStrings();

    const auto count = wrapGreedily (words, font, width).size();
    auto narrow = 0.0f, wide = width;

    for (int step = 0; step < 10; ++step)
    {
        const auto middle = (narrow + wide) / 2.0f;
        (wrapGreedily (words, font, middle).size() > count ? narrow : wide) = middle;
    }

    return wrapGreedily (words, font, wide);
}
} // namespace

juce::Font statusFont()
{
    return boldFont (12.0f);
}

int statusLineCapacity()
{
    return (int) ((float) layout::statusArea.getHeight() / statusFont().getHeight());
}

juce::StringArray statusLines (const juce::String& text)
{
    const auto font = statusFont();
    juce::StringArray lines;

    for (const auto& line : juce::StringArray::fromLines (breakAtSeparators (text, font, statusWidth())))
        lines.addArray (textWidth (font, line) > statusWidth() ? wrapEvenly (line, font, statusWidth()) : juce::StringArray (line));

    return lines;
}

void drawStatusText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.setFont (statusFont());
    g.drawFittedText (statusLines (text).joinIntoString ("\n"), area, juce::Justification::topLeft, statusLineCapacity());
}

juce::String elideToWidth (const juce::String& text, const juce::Font& font, float width)
{
    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));

    if (textWidth (font, text) <= width)
        return text;

    for (auto kept = text.length() - 1; kept > 0; --kept)
        if (const auto shortened = text.substring (0, kept).trimEnd() + ellipsis; textWidth (font, shortened) <= width)
            return shortened;

    return ellipsis;
}
