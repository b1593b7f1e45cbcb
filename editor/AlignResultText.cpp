#include "AlignResultText.h"

#include "EditorTexts.h"
#include "NumberFormat.h"

juce::String alignResultText (const zela::AlignResult& result, double sampleRate)
{
    const auto delayMs = result.delaySamples * 1000.0 / sampleRate;
    const auto polarity = result.inverted ? texts::polarityInverted : texts::polarityNormal;
    const auto confidence = result.quality == 2 ? texts::highConfidence : texts::mediumConfidence;

    return formatSigned (delayMs, 2) + " ms  " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + "  "
         + polarity.text() + "\n" + confidence.text();
}
