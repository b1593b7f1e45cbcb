#include "AlignResultText.h"

#include "EditorTexts.h"
#include "Fonts.h"
#include "NumberFormat.h"

namespace
{
juce::String separator()
{
    return "  " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + "  ";
}

// The second line: the phase stage, when the result has one, before the confidence word.
juce::String secondLine (const zela::AlignResult& result)
{
    const auto confidence = (result.quality == 2 ? texts::highConfidence : texts::mediumConfidence).text();

    if (! result.phase.on)
        return confidence;

    return texts::phaseResult.text() + " " + formatNumber (result.phase.frequency, 0) + " Hz" + separator() + confidence;
}
} // namespace

juce::String alignResultText (const zela::AlignResult& result, double sampleRate)
{
    const auto delayMs = result.delaySamples * 1000.0 / sampleRate;
    const auto polarity = result.inverted ? texts::polarityInverted : texts::polarityNormal;

    return formatSigned (delayMs, 2) + " ms" + separator() + polarity.text() + "\n" + secondLine (result);
}

juce::String groupLetter (int group)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (1, 4, group) - 1));
}

juce::String groupOutcomeText (int aligned, int withoutMatch, int left, int group)
{
    const auto letter = groupLetter (group);

    if (aligned + withoutMatch + left == 0)
        return texts::noTracksLinked.text() + " " + letter;

    juce::StringArray parts;
    if (left > 0)
        parts.add (texts::trackLeftGroup.text());
    parts.add (aligned == 1 ? texts::oneTrackAligned.text() : juce::String (aligned) + " " + texts::tracksAligned.text());
    if (withoutMatch > 0)
        parts.add (juce::String (withoutMatch) + " " + texts::tracksWithoutMatch.text());

    parts.removeRange (2, parts.size());
    return parts.joinIntoString (separator());
}

juce::String breakAtSeparators (const juce::String& text, const juce::Font& font, float width)
{
    juce::StringArray lines;

    for (auto rest : juce::StringArray::fromLines (text))
    {
        juce::StringArray tail;

        for (auto cut = rest.lastIndexOf (separator()); textWidth (font, rest) > width && cut > 0;
             cut = rest.lastIndexOf (separator()))
        {
            tail.insert (0, rest.substring (cut + separator().length()));
            rest = rest.substring (0, cut) + separator().trimEnd();
        }

        lines.add (rest);
        lines.addArray (tail);
    }

    return lines.joinIntoString ("\n");
}
