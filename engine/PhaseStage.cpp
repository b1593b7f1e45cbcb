/*
 * Filters one or two channels in place and moves between settings in three phases. process()
 * splits a block wherever a phase ends: steady runs `current` alone, settling also runs `incoming`
 * on a copy whose output is dropped, and fading mixes that copy in. finishFade() then makes
 * `incoming` current and hands a waiting target back to setTarget(). prepare() has to come first,
 * as it fixes the rate the sections are designed for and fills the gain table.
 */
#include "PhaseStage.h"
#include "RaisedCosineFade.h"
#include "SampleBlocks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zela
{
namespace
{
    /** Runs a section over numChannels (1 or 2, known at compile time so that the channels'
        recursions interleave) channels of numSamples in place, from and back to `memory`. */
    template <int numChannels>
    void runSection (const AllPassSection& c, std::array<std::array<double, 2>, 2>& memory,
                     float* const* channels, int offset, int numSamples) noexcept
    {
        double s1[numChannels], s2[numChannels];
        float* samples[numChannels];

        for (int k = 0; k < numChannels; ++k)
        {
            s1[k] = memory[(size_t) k][0];
            s2[k] = memory[(size_t) k][1];
            samples[k] = channels[k] + offset;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            for (int k = 0; k < numChannels; ++k)
            {
                const double x = samples[k][i];
                // Transposed direct form II: s1 is updated before s2 because it needs the s2 left
                // by the previous sample.
                const double y = c.b0 * x + s1[k];
                s1[k] = c.b1 * x - c.a1 * y + s2[k];
                s2[k] = c.b2 * x - c.a2 * y;
                samples[k][i] = (float) y;
            }
        }

        // A sample that was not a finite number must not stay in the memory for ever.
        for (int k = 0; k < numChannels; ++k)
        {
            const bool finite = std::isfinite (s1[k]) && std::isfinite (s2[k]);
            memory[(size_t) k] = { finite ? s1[k] : 0.0, finite ? s2[k] : 0.0 };
        }
    }
} // namespace

void PhaseStage::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    channelCount = std::clamp (numChannels, 1, 2);
    longestSettling = (int) std::lround (sampleRate * 0.025);
    fadeLength = fadeLengthFor (sampleRate);
    fadeGains = raisedCosineFade (fadeLength);
    // Comes last because the section is designed from the new sampleRate.
    setImmediately ({});
}

PhaseStage::Voice PhaseStage::voiceFor (const PhaseSetting& setting) const noexcept
{
    return { setting, AllPassSection::design (setting, sampleRate), {} };
}

void PhaseStage::setImmediately (const PhaseSetting& setting) noexcept
{
    current = voiceFor (setting);
    phase = Phase::steady;
    changePending = false;
}

void PhaseStage::clear() noexcept
{
    // `incoming` can keep its old memory, since beginChange() rebuilds it before it runs again.
    current.memory = {};
    phase = Phase::steady;
    changePending = false;
}

void PhaseStage::setTarget (const PhaseSetting& setting) noexcept
{
    if (phase == Phase::fading)
    {
        // Both sections are audible now, so neither can be replaced; a later call overwrites
        // `pending`.
        pending = setting;
        changePending = true;
    }
    else if (phase == Phase::settling && setting == incoming.setting)
    {
        // Starting over would reset settlingLeft, so a caller repeating the same target for each
        // block could hold the change back.
        return;
    }
    else if (setting != current.setting)
    {
        // Also reached while another setting settles: that one is still unheard and can be
        // overwritten.
        beginChange (setting);
    }
    else
    {
        phase = Phase::steady;   // back to what plays: a settling change is dropped
    }
}

void PhaseStage::beginChange (const PhaseSetting& setting) noexcept
{
    incoming = voiceFor (setting);
    settlingLeft = std::min (longestSettling, (int) std::ceil (incoming.section.settlingSamples()));
    fadePosition = 0;
    phase = settlingLeft > 0 ? Phase::settling : Phase::fading;
}

void PhaseStage::finishFade() noexcept
{
    current = incoming;
    phase = Phase::steady;

    // The phase is already steady here; were it still fading, setTarget() would only queue the
    // same change again.
    if (std::exchange (changePending, false))
        setTarget (pending);
}

void PhaseStage::run (Voice& voice, float* const* channels, int numChannels, int offset, int numSamples) noexcept
{
    if (voice.section.isIdentity())
        return;

    if (numChannels == 2)
        runSection<2> (voice.section, voice.memory, channels, offset, numSamples);
    else
        runSection<1> (voice.section, voice.memory, channels, offset, numSamples);
}

// The incoming section runs on a copy of the input while the current one runs in place; while
// fading, the copy is then faded in over the current section's output.
void PhaseStage::runWithIncoming (float* const* channels, int numChannels, int offset, int numSamples) noexcept
{
    std::array<std::array<float, chunkLength>, 2> copies;
    std::array<float*, 2> copyChannels { copies[0].data(), copies[1].data() };

    for (int done = 0; done < numSamples;)
    {
        const int count = std::min (numSamples - done, chunkLength);

        // Copied before `current` overwrites the input, so that both sections filter the same
        // samples.
        for (int k = 0; k < numChannels; ++k)
            std::copy_n (channels[k] + offset + done, count, copyChannels[(size_t) k]);

        run (incoming, copyChannels.data(), numChannels, 0, count);
        run (current, channels, numChannels, offset + done, count);

        // process() advances fadePosition only after this call returns, so `done` is added to find
        // the chunk's place in the gain table.
        if (phase == Phase::fading)
            for (int k = 0; k < numChannels; ++k)
                blocks::crossfade (copyChannels[(size_t) k], fadeGains.data() + fadePosition + done,
                                   channels[k] + offset + done, count);

        done += count;
    }
}

void PhaseStage::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (numSamples < 1 || channels == nullptr)
        return;

    // Never above 2, which is all that the memories and the stack copies have room for.
    const int k = std::min (channelCount, numChannels);

    for (int done = 0; done < numSamples;)
    {
        const int rest = numSamples - done;

        if (phase == Phase::steady)
        {
            run (current, channels, k, done, rest);
            return;
        }

        if (phase == Phase::settling)
        {
            // With settlingLeft at 100 and a block of 256, the first 100 frames settle and the
            // loop's next pass fades the other 156, starting from gain 0.
            const int count = std::min (rest, settlingLeft);
            runWithIncoming (channels, k, done, count);
            done += count;

            if ((settlingLeft -= count) == 0)
                phase = Phase::fading;
        }
        else
        {
            // Stops at the end of fadeGains; frames beyond it belong to whatever phase
            // finishFade() leaves.
            const int count = std::min (rest, fadeLength - fadePosition);
            runWithIncoming (channels, k, done, count);
            done += count;

            if ((fadePosition += count) == fadeLength)
                finishFade();
        }
    }
}

} // namespace zela
