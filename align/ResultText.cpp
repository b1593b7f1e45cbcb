#include "ResultText.h"

#include "JsonObjectLine.h"
#include "ShownName.h"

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

juce::String resultLine (const std::string& trackName, const ListeningOutcome& outcome, double sampleRate)
{
    const auto& result = outcome.result;
    const auto track = shownInText (trackName);

    if (! isUsable (result) && result.reason == NoMatchReason::tooLittleAudio)
        return track + juce::String (juce::CharPointer_UTF8 (": No usable audio: both signals must be above about \xe2\x88\x92" "50 dBFS together"));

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

juce::String jsonLine (const std::string& track, const ListeningOutcome& outcome, double sampleRate)
{
    const auto& result = outcome.result;
    JsonObjectLine object;

    object.add ("track", shownInJson (track));
    object.add ("sampleRate", sampleRate);
    object.add ("found", result.found);
    object.add ("delaySamples", result.delaySamples);
    object.add ("delayMs", result.delaySamples * 1000.0 / sampleRate);
    object.add ("inverted", result.inverted);
    object.add ("quality", result.quality);
    object.add ("confidence", result.confidence);
    object.add ("sigmaSamples", result.sigmaSamples);
    object.add ("phase", result.phase.on);

    if (result.phase.on)
    {
        object.add ("phaseHz", result.phase.frequency);

        if (result.phase.order == 2)
            object.add ("phaseQ", result.phase.q);
    }

    object.add ("acceptedSeconds", outcome.acceptedSeconds);

    if (outcome.startSeconds)
        object.add ("startSeconds", *outcome.startSeconds);

    // An estimate that gives no reason of its own found no lag that stands out.
    if (! isUsable (result))
        object.add ("reason", juce::String (result.reason == NoMatchReason::none ? "noPeak" : getReasonName (result.reason)));

    return object.text();
}

} // namespace zela::align
