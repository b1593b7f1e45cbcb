#include "ParameterLayout.h"

namespace zela
{

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace juce;

    AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<AudioParameterFloat> (ParameterID { ParameterIds::delay, 1 }, "Delay",
                                                       NormalisableRange<float> (-10.0f, 10.0f), 0.0f,
                                                       AudioParameterFloatAttributes().withLabel ("ms")));
    layout.add (std::make_unique<AudioParameterBool> (ParameterID { ParameterIds::polarity, 1 }, "Polarity", false));
    layout.add (std::make_unique<AudioParameterBool> (ParameterID { ParameterIds::original, 1 }, "A/B Original", false));

    return layout;
}

} // namespace zela
