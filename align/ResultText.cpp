#include "ResultText.h"

#include <cmath>

namespace zela::align
{

juce::String formatSignedEnglish (double value, int decimals)
{
    const double smallest = 0.5 * std::pow (10.0, -decimals);

    if (std::abs (value) < smallest)
        return juce::String (0.0, decimals);

    const auto magnitude = juce::String (std::abs (value), decimals);
    return (value < 0.0 ? juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) : juce::String ("+")) + magnitude;
}

bool isUsable (const AlignResult& result)
{
    return result.found && result.quality > 0;
}

juce::String resultLine (const juce::String& track, const ListeningOutcome& outcome, double sampleRate)
{
    const auto& result = outcome.result;

    if (! isUsable (result))
        return track + ": No clear match: nothing was changed";

    const juce::String separator (juce::CharPointer_UTF8 ("  \xc2\xb7  "));
    const juce::String polarity (juce::CharPointer_UTF8 (result.inverted ? "\xc3\x98 inverted" : "\xc3\x98 normal"));
    const auto phase = result.phase.on ? "phase " + juce::String (juce::roundToInt (result.phase.frequency)) + " Hz" + separator
                                       : juce::String();

    return track + ": "
         + formatSignedEnglish (result.delaySamples * 1000.0 / sampleRate, 2) + " ms" + separator
         + formatSignedEnglish (result.delaySamples, 2) + " samples" + separator
         + polarity + separator + phase
         + (result.quality == 2 ? "high confidence" : "medium confidence");
}

juce::String jsonLine (const juce::String& track, const ListeningOutcome& outcome, double sampleRate)
{
    const auto& result = outcome.result;
    auto object = std::make_unique<juce::DynamicObject>();

    object->setProperty ("track", track);
    object->setProperty ("sampleRate", sampleRate);
    object->setProperty ("found", result.found);
    object->setProperty ("delaySamples", result.delaySamples);
    object->setProperty ("delayMs", result.delaySamples * 1000.0 / sampleRate);
    object->setProperty ("inverted", result.inverted);
    object->setProperty ("quality", result.quality);
    object->setProperty ("confidence", result.confidence);
    object->setProperty ("sigmaSamples", result.sigmaSamples);
    object->setProperty ("phase", result.phase.on);

    if (result.phase.on)
    {
        object->setProperty ("phaseHz", result.phase.frequency);

        if (result.phase.order == 2)
            object->setProperty ("phaseQ", result.phase.q);
    }

    object->setProperty ("acceptedSeconds", outcome.acceptedSeconds);

    return juce::JSON::toString (juce::var (object.release()), true);
}

} // namespace zela::align
