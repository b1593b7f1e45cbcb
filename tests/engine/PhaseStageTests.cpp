/*
 * Checks an all-pass section's frequency response on its own, then the stage that plays such
 * sections and changes between them without clicks. Helpers make sines and repeatable noise, and
 * processed() sends them through one stage in blocks, so filter memory and changes under way carry
 * over between calls. A test prepares the stage, may set a starting setting with setImmediately(),
 * and asks for changes with setTarget(), which take effect as samples pass. isChanging() and
 * getCurrentSetting() then tell whether the change has finished and what plays.
 */
#include <gtest/gtest.h>

#include "PhaseStage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using zela::AllPassSection;
using zela::PhaseSetting;
using zela::PhaseStage;

namespace
{
constexpr double pi = 3.14159265358979323846;

// The Q is a fixed filler, as a first-order all-pass has none; equal frequencies thus give equal
// settings, which the comparisons below rely on.
PhaseSetting firstOrder (double frequency) { return { true, frequency, 1, 0.707 }; }
PhaseSetting secondOrder (double frequency, double q) { return { true, frequency, 2, q }; }

std::vector<float> sine (double frequency, double sampleRate, int length, double startPhase = 0.0)
{
    std::vector<float> signal ((size_t) length);
    for (int n = 0; n < length; ++n)
        signal[(size_t) n] = (float) std::sin (2.0 * pi * frequency * n / sampleRate + startPhase);
    return signal;
}

std::vector<float> noise (int length)
{
    // Seeded anew on each call, so equal lengths give equal samples. The block size test needs
    // this to feed each stage the same input.
    std::mt19937 generator (7);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> signal ((size_t) length);
    for (auto& x : signal)
        x = uniform (generator);
    return signal;
}

/** The signal through the stage in blocks of blockSize (mono). */
std::vector<float> processed (PhaseStage& stage, std::vector<float> signal, int blockSize)
{
    // Works on a copy, in place, and the last block takes whatever is left. The caller's input
    // stays available for comparison.
    for (size_t start = 0; start < signal.size(); start += (size_t) blockSize)
    {
        float* channel = signal.data() + start;
        stage.process (&channel, 1, (int) std::min (signal.size() - start, (size_t) blockSize));
    }
    return signal;
}

float largestStep (const std::vector<float>& signal)
{
    float largest = 0.0f;
    for (size_t n = 1; n < signal.size(); ++n)
        largest = std::max (largest, std::abs (signal[n] - signal[n - 1]));
    return largest;
}
} // namespace

TEST (AllPassSection, IsFlatAndTurnsThePhaseAsDesigned)
{
    const PhaseSetting settings[] = { firstOrder (20.0), firstOrder (100.0), firstOrder (2000.0),
                                      secondOrder (100.0, 0.5), secondOrder (100.0, 0.707), secondOrder (100.0, 10.0),
                                      secondOrder (2000.0, 2.0) };

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const auto& setting : settings)
        {
            const auto section = AllPassSection::design (setting, rate);
            SCOPED_TRACE (testing::Message() << "order " << setting.order << ", " << setting.frequency << " Hz, Q "
                                             << setting.q << " at " << rate << " Hz");

            for (const double f : { 10.0, 100.0, 1000.0, 10000.0, 0.49 * rate })
                EXPECT_NEAR (std::abs (section.response (f, rate)), 1.0, 1e-9) << f << " Hz";

            // The phase starts at 0 at DC. At the set frequency a first-order section has turned
            // it by 90 degrees and a second-order one by 180. The magnitude is compared because an
            // angle of 180 degrees may come out with either sign.
            EXPECT_NEAR (std::arg (section.response (0.0, rate)), 0.0, 1e-12);
            const double atCorner = std::arg (section.response (setting.frequency, rate)) * 180.0 / pi;
            EXPECT_NEAR (std::abs (atCorner), setting.order == 1 ? 90.0 : 180.0, 1e-6);
        }
    }

    // A setting that is off gives an identity section, whatever frequency and Q it carries.
    EXPECT_TRUE (AllPassSection::design ({ false, 100.0, 2, 3.0 }, 48000.0).isIdentity());
}

// After settling, a sine comes out as the section's response says: same size, phase turned.
TEST (PhaseStage, ProcessesWhatTheSectionDescribes)
{
    constexpr double rate = 48000.0;

    for (const auto& setting : { firstOrder (150.0), secondOrder (700.0, 3.0) })
    {
        PhaseStage stage;
        stage.prepare (rate, 1);
        stage.setImmediately (setting);

        constexpr double f = 400.0;
        const auto out = processed (stage, sine (f, rate, 48000), 512);
        // A settled linear filter changes a sine only in size and phase. The size is 1 here, so
        // the expected output is the same sine started at the response's angle.
        const auto turn = std::arg (AllPassSection::design (setting, rate).response (f, rate));
        const auto expected = sine (f, rate, 48000, turn);

        // Half a second is left for the start-up transient to die away; both sections settle
        // within milliseconds.
        for (size_t n = 24000; n < out.size(); ++n)
            ASSERT_NEAR (out[n], expected[n], 1e-5) << "order " << setting.order << ", sample " << n;
    }
}

TEST (PhaseStage, OffLeavesTheSamplesUntouched)
{
    PhaseStage stage;
    stage.prepare (48000.0, 1);
    auto input = noise (20000);
    // A denormal is lost by the slightest arithmetic or flushing, so exact equality shows that the
    // samples are not even passed through a neutral filter.
    input[100] = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ (processed (stage, input, 256), input);

    // and again once a phase turn has been switched off
    stage.setTarget (secondOrder (200.0, 4.0));
    processed (stage, noise (9600), 256);
    // The 9600 samples, 0.2 s, let the change to off run to its end. Until then the crossfade
    // still alters samples, so isChanging() is checked before the exact comparison.
    stage.setTarget ({});
    processed (stage, noise (9600), 256);
    ASSERT_FALSE (stage.isChanging());
    EXPECT_EQ (processed (stage, input, 333), input);
}

// A full-scale 100 Hz sine through every kind of change: no step between two samples exceeds the
// steady sine's largest by more than 1e-3.
TEST (PhaseStage, ChangesAreClickFree)
{
    constexpr double rate = 48000.0;
    const std::pair<PhaseSetting, PhaseSetting> changes[] = {
        { {}, firstOrder (20.0) },          { {}, firstOrder (100.0) },          { {}, firstOrder (2000.0) },
        { {}, secondOrder (20.0, 0.5) },    { {}, secondOrder (50.0, 2.0) },     { {}, secondOrder (50.0, 10.0) },
        { {}, secondOrder (300.0, 10.0) },  { {}, secondOrder (1000.0, 10.0) },  { secondOrder (300.0, 10.0), {} },
        { firstOrder (20.0), firstOrder (2000.0) },  { firstOrder (100.0), secondOrder (100.0, 0.707) },
        { secondOrder (80.0, 0.5), secondOrder (80.0, 10.0) },
    };
    // For 100 Hz at 48 kHz this is about 2 pi * 100 / 48000 = 0.0131, so the extra 1e-3 allowed
    // below is under a tenth of the signal's own steepest step.
    const float steadyStep = largestStep (sine (100.0, rate, 4800));

    for (const auto& [from, to] : changes)
    {
        // The change comes after 24000 samples, exactly 50 periods, so the sine stands at
        // startPhase again when it begins. 0 is a zero crossing and 1.6 is almost the crest, where
        // a jump in level would show most.
        for (const double startPhase : { 0.0, 0.8, 1.6, 2.4 })
        {
            PhaseStage stage;
            stage.prepare (rate, 1);
            stage.setImmediately (from);
            const auto input = sine (100.0, rate, 48000, startPhase);
            std::vector<float> settled (input.begin(), input.begin() + 24000), changing (input.begin() + 24000, input.end());

            settled = processed (stage, settled, 480);
            stage.setTarget (to);
            changing = processed (stage, changing, 480);

            settled.insert (settled.end(), changing.begin(), changing.end());
            // Joining the two halves includes the step across the moment of the change. The first
            // 12000 samples are left out because the sine's sudden start sets off a transient that
            // has nothing to do with the change.
            EXPECT_LE (largestStep (std::vector<float> (settled.begin() + 12000, settled.end())), steadyStep + 1e-3f)
                << "order " << from.on * from.order << " " << from.frequency << " Hz to order " << to.on * to.order << " "
                << to.frequency << " Hz, Q " << to.q << ", phase " << startPhase;
            EXPECT_FALSE (stage.isChanging());
            EXPECT_TRUE (stage.getCurrentSetting() == to);
        }
    }
}

TEST (PhaseStage, BlockSizeDoesNotChangeTheOutput)
{
    std::vector<std::vector<float>> outputs;

    for (const int blockSize : { 1, 37, 512, 4096 })
    {
        PhaseStage stage;
        stage.prepare (44100.0, 1);
        stage.setImmediately (firstOrder (90.0));
        // The change is requested before the first sample, so settling and crossfade both fall
        // inside the compared signal. Exact equality requires their timing to be counted in
        // samples and not in blocks.
        stage.setTarget (secondOrder (250.0, 1.5));
        outputs.push_back (processed (stage, noise (6000), blockSize));
    }

    for (size_t i = 1; i < outputs.size(); ++i)
        EXPECT_EQ (outputs[i], outputs[0]);
}

// A change that comes while one settles replaces it; one that comes during the crossfade waits;
// going back to what plays while the new section settles drops the change.
TEST (PhaseStage, ChangesThatComeWhileOneIsUnderWay)
{
    PhaseStage stage;
    stage.prepare (48000.0, 1);
    const auto block = noise (96);

    stage.setTarget (secondOrder (30.0, 5.0));   // settles for 25 ms
    // 96 samples are 2 ms, so the first change is still settling when the next one replaces it.
    processed (stage, block, 96);
    stage.setTarget (firstOrder (500.0));
    processed (stage, noise (480), 480);           // into its crossfade
    stage.setTarget (firstOrder (60.0));
    ASSERT_TRUE (stage.isChanging());
    // 0.2 s is enough for the running crossfade to end and for the waiting change to settle and
    // fade in after it.
    processed (stage, noise (9600), 480);
    EXPECT_TRUE (stage.getCurrentSetting() == firstOrder (60.0));
    EXPECT_FALSE (stage.isChanging());

    stage.setTarget (secondOrder (40.0, 8.0));
    processed (stage, block, 96);
    stage.setTarget (firstOrder (60.0));
    // Checked before any more samples are processed: asking for the setting that already plays
    // cancels the change at once.
    EXPECT_FALSE (stage.isChanging());
    EXPECT_TRUE (stage.getCurrentSetting() == firstOrder (60.0));
}

TEST (PhaseStage, NonFiniteSamplesDoNotStayInTheMemory)
{
    PhaseStage stage;
    stage.prepare (48000.0, 2);
    stage.setImmediately (secondOrder (200.0, 2.0));

    // The sections feed their output back, so a single NaN kept in the memory would spoil all
    // later samples. The left channel tries NaN and the right infinity.
    std::vector<float> left (64, std::numeric_limits<float>::quiet_NaN()), right (64, std::numeric_limits<float>::infinity());
    float* channels[] = { left.data(), right.data() };
    stage.process (channels, 2, 64);

    const auto tone = sine (300.0, 48000.0, 64);   // into the same buffers that `channels` points to
    std::copy (tone.begin(), tone.end(), left.begin());
    std::copy (tone.begin(), tone.end(), right.begin());
    stage.process (channels, 2, 64);

    // What is checked is the second block, where clean input must give finite output again.
    for (size_t n = 0; n < left.size(); ++n)
        ASSERT_TRUE (std::isfinite (left[n]) && std::isfinite (right[n])) << n;
}
