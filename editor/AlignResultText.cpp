#include "AlignResultText.h"

#include "EditorLayout.h"
#include "EditorTexts.h"
#include "Fonts.h"
#include "LinkMark.h"
#include "NumberFormat.h"
#include "StatusText.h"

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

juce::String noMatchText (zela::NoMatchReason reason)
{
    switch (reason)
    {
        case zela::NoMatchReason::noReference:   return texts::noReference.text();
        case zela::NoMatchReason::referenceLeft: return texts::referenceLeft.text();
        default:                                 break;
    }

    return texts::noClearMatch.text();
}

juce::String listenedReferenceText (int group, const juce::String& trackName)
{
    if (group == 0)
        return texts::fromSidechain.text();

    const auto fromGroup = texts::fromGroup.text() + " " + groupLetter (group);

    if (trackName.isEmpty())
        return fromGroup;

    const auto font = statusFont();
    const auto room = (float) layout::statusArea.getWidth() - textWidth (font, fromGroup + separator());
    return fromGroup + separator() + elideToWidth (trackName.replaceCharacters ("\r\n", "  ").trim(), font, room);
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
