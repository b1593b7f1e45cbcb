/*
 * Builds the set of parameters that the processor's constructor hands to its value tree, from
 * which it then fetches each raw value by ID. Delay is linear, while phase frequency and Q run on
 * logarithmic ranges, so equal knob travel multiplies the value by an equal factor.
 */
#include "ParameterLayout.h"

namespace zela
{
namespace
{
    /** A logarithmic range from start to end whose values are rounded to a step, so that a
        default such as 100 Hz comes back from its normalised form exactly. */
    juce::NormalisableRange<float> logarithmicRange (float start, float end, float step)
    {
        const auto round = [step] (float value) { return std::round (value / step) * step; };

        // The three functions are normalised to plain, plain to normalised, and snapping. For 20
        // to 2000, a proportion of 0.5 gives 20 * 100^0.5 = 200, and 200 gives log 10 / log 100 =
        // 0.5. Both ends must be above zero, and start must differ from end.
        return { start, end,
                 [round] (float low, float high, float proportion) { return round (low * std::pow (high / low, proportion)); },
                 [] (float low, float high, float value) { return std::log (juce::jlimit (low, high, value) / low) / std::log (high / low); },
                 [round] (float low, float high, float value) { return juce::jlimit (low, high, round (value)); } };
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace juce;

    AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<AudioParameterFloat> (ParameterID { ParameterIds::delay, 1 }, "Delay",
                                                       NormalisableRange<float> (-10.0f, 10.0f), 0.0f,
                                                       AudioParameterFloatAttributes().withLabel ("ms")));
    layout.add (std::make_unique<AudioParameterBool> (ParameterID { ParameterIds::polarity, 1 }, "Polarity", false));
    layout.add (std::make_unique<AudioParameterBool> (ParameterID { ParameterIds::original, 1 }, "A/B Original", false));

    layout.add (std::make_unique<AudioParameterBool> (ParameterID { ParameterIds::phase, 2 }, "Phase", false));
    layout.add (std::make_unique<AudioParameterFloat> (ParameterID { ParameterIds::phaseFreq, 2 }, "Phase Frequency",
                                                       logarithmicRange (20.0f, 2000.0f, 0.1f), 100.0f,
                                                       AudioParameterFloatAttributes().withLabel ("Hz")));
    // The raw value is the choice's index, 0 or 1, which ZelaProcessor::phaseSetting turns into
    // order 1 or 2.
    layout.add (std::make_unique<AudioParameterChoice> (ParameterID { ParameterIds::phaseOrder, 2 }, "Phase Order",
                                                        StringArray { "1st", "2nd" }, 0));
    // The step of 0.001 is fine enough to keep the default of 0.707.
    layout.add (std::make_unique<AudioParameterFloat> (ParameterID { ParameterIds::phaseQ, 2 }, "Phase Q",
                                                       logarithmicRange (0.5f, 10.0f, 0.001f), 0.707f));

    return layout;
}

} // namespace zela
