#include "MaterialPlayer.h"

#include "MessagePump.h"
#include "TestSignals.h"

namespace zela::test
{

Material::Material (double delay, bool inverted, double seconds, unsigned seed, double sampleRate)
{
    const zela::testing::NoiseSpec spec { sampleRate, (int) (sampleRate * seconds), 30.0, 20000.0, seed, 0.1 };
    track = zela::testing::bandNoise (spec);
    reference = zela::testing::bandNoise (spec, delay);

    if (inverted)
        zela::testing::scale (reference, -1.0f);
}

MaterialPlayer::MaterialPlayer (ProcessorHarness& harnessToUse, int hostBlockSize)
    : harness (harnessToUse), hostBlock (hostBlockSize), block (4, hostBlockSize)
{
}

MaterialPlayer::~MaterialPlayer()
{
    if (transport != nullptr)
        harness.processor->setPlayHead (nullptr);
}

void MaterialPlayer::playOnTimeline (int64_t position)
{
    transport = std::make_unique<Transport>();
    transport->position = position;
    harness.processor->setPlayHead (transport.get());
}

juce::Optional<juce::AudioPlayHead::PositionInfo> MaterialPlayer::Transport::getPosition() const
{
    PositionInfo info;
    info.setIsPlaying (true);
    info.setTimeInSamples (position);
    return info;
}

int MaterialPlayer::play (const Material& material, double seconds, float untilProgress)
{
    auto& processor = *harness.processor;
    const auto rate = processor.getWorkingSampleRate();
    const int total = std::min ((int) material.track.size(), (int) (seconds * rate));
    const int chunk = (int) (rate * 0.1);
    const auto listening = [&processor] { return processor.getAlignState() == AlignState::listening; };
    const auto goingOn = [&] { return listening() && processor.getAlignProgress() < untilProgress; };
    // To stop at a progress, the analysis keeps up chunk by chunk: a backlog would carry the
    // progress on past the mark (by up to half of its scale) once the playing stops.
    const int backlogAllowed = untilProgress <= 1.0f ? 0 : (int) rate;
    int played = 0;

    while (played < total && goingOn())
    {
        processRange (material, played, std::min (chunk, total - played));
        played += std::min (chunk, total - played);
        pumpMessages (5);
        waitForTheAnalysisToCatchUp (backlogAllowed);
    }

    if (goingOn())
        waitForTheAnalysisToCatchUp (0);

    for (int i = 0; i < 200 && goingOn(); ++i)
        pumpMessages (10);

    return played;
}

void MaterialPlayer::waitForTheResult()
{
    auto& processor = *harness.processor;
    waitForTheAnalysisToCatchUp (0);

    for (int i = 0; i < 3000 && processor.getAlignState() == AlignState::listening; ++i)
        pumpMessages (10);
}

void MaterialPlayer::waitForTheAnalysisToCatchUp (int backlogAllowed)
{
    auto& processor = *harness.processor;
    const auto behind = [&] { return processor.getAlignState() == AlignState::listening
                                     && processor.getAlignBacklog() > backlogAllowed; };

    for (int i = 0; i < 2000 && behind(); ++i)
        pumpMessages (5);
}

void MaterialPlayer::processRange (const Material& material, int start, int count)
{
    juce::MidiBuffer midi;

    for (int offset = 0; offset < count; offset += hostBlock)
    {
        const int length = std::min (hostBlock, count - offset);
        block.setSize (harness.totalChannels(), length, false, false, true);

        for (int ch = 0; ch < harness.totalChannels(); ++ch)
            block.copyFrom (ch, 0, (ch < harness.mainChannels() ? material.track : material.reference).data() + start + offset, length);

        harness.processor->processBlock (block, midi);

        if (transport != nullptr)
            transport->position += length;
    }
}

} // namespace zela::test
