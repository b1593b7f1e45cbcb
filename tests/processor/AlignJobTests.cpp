#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "HostRecorder.h"
#include "MaterialPlayer.h"
#include "MessagePump.h"
#include "ProcessorHarness.h"
#include "TestSignals.h"

#include <chrono>
#include <thread>

using zela::AlignState;
using zela::test::plainValue;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int hostBlock = 512;

    using zela::test::Material;

    class AlignJob : public ::testing::Test
    {
    protected:
        ZelaProcessor& processor() { return *harness.processor; }

        int play (const Material& material, double seconds = 4.0, float untilProgress = 2.0f)
        {
            return player.play (material, seconds, untilProgress);
        }

        void processRange (const Material& material, int start, int count)
        {
            player.processRange (material, start, count);
        }

        /** One full alignment on the material; expects it to end applied. */
        void align (const Material& material, double seconds = 4.0)
        {
            processor().startAlign();
            play (material, seconds);
            ASSERT_EQ (processor().getAlignState(), AlignState::applied);
        }

        float delayMs()  { return plainValue (processor(), "delay"); }
        float polarity() { return plainValue (processor(), "polarity"); }

        zela::test::ProcessorHarness harness { rate, hostBlock };
        zela::test::MaterialPlayer player { harness, hostBlock };
    };
}

TEST_F (AlignJob, AKnownDelayIsFoundAndAppliedInsideGestures)
{
    const Material material (60.0, true);
    zela::test::HostRecorder host;
    processor().addListener (&host);

    processor().startAlign();
    EXPECT_EQ (processor().getAlignState(), AlignState::listening);
    EXPECT_EQ (processor().getAlignProgress(), 0.0f);
    play (material);
    processor().removeListener (&host);

    ASSERT_EQ (processor().getAlignState(), AlignState::applied);
    const auto result = processor().getLastAlignResult();
    EXPECT_NEAR (result.delaySamples, 60.0, 0.05);
    EXPECT_TRUE (result.inverted);
    EXPECT_EQ (result.quality, 2);
    EXPECT_NEAR (delayMs(), 1.25f, 0.002f);
    EXPECT_EQ (polarity(), 1.0f);
    EXPECT_EQ (processor().getAlignProgress(), 1.0f);
    EXPECT_TRUE (processor().canUndoAlign());
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin 0", "end 0", "begin 1", "end 1" }));
}

TEST_F (AlignJob, CancelAppliesNothing)
{
    const Material material (60.0, false);
    processor().startAlign();
    const int played = play (material, 4.0, 0.4f);
    EXPECT_GE (processor().getAlignProgress(), 0.4f);

    processor().cancelAlign();
    EXPECT_EQ (processor().getAlignState(), AlignState::idle);

    processRange (material, played, (int) material.track.size() - played);
    zela::test::pumpMessages (50);

    EXPECT_EQ (processor().getAlignState(), AlignState::idle);
    EXPECT_EQ (delayMs(), 0.0f);
    EXPECT_FALSE (processor().canUndoAlign());
}

TEST_F (AlignJob, StartWhileListeningIsIgnoredAndARestartBeginsAfresh)
{
    // A first listen hears a 100-sample delay; restarted, the second must hear only its own
    // material (-37.3 samples, inverted), nothing left over in the ring or the estimator.
    const Material first (100.0, false, 4.0, 7), second (-37.3, true);

    // 1.9 seconds, short of the two that can decide, then two seconds for the analysis thread to
    // drain them (it lags far behind under the thread checker): the listen goes on, its progress
    // settled.
    processor().startAlign();
    play (first, 1.9, 2.0f);
    const float progress = processor().getAlignProgress();
    EXPECT_GE (progress, 0.7f);

    processor().startAlign();
    EXPECT_EQ (processor().getAlignState(), AlignState::listening);
    EXPECT_EQ (processor().getAlignProgress(), progress);

    processor().cancelAlign();
    processor().startAlign();
    play (second);

    ASSERT_EQ (processor().getAlignState(), AlignState::applied);
    EXPECT_NEAR (processor().getLastAlignResult().delaySamples, -37.3, 0.05);
    EXPECT_TRUE (processor().getLastAlignResult().inverted);
}

TEST_F (AlignJob, TheBandIsFixedWhenListeningStarts)
{
    // Lows lag by -150 samples, everything above 400 Hz by +37.3.
    zela::testing::NoiseSpec lows { rate, (int) (rate * 4), 20.0, 21600.0, 5, 0.2, 100.0 };
    zela::testing::NoiseSpec highs { rate, (int) (rate * 4), 400.0, 21600.0, 6, 0.1 };
    Material material (0.0, false);
    material.track = zela::testing::bandNoise (lows);
    zela::testing::mixInto (material.track, zela::testing::bandNoise (highs));
    material.reference = zela::testing::bandNoise (lows, -150.0);
    zela::testing::mixInto (material.reference, zela::testing::bandNoise (highs, 37.3));

    processor().setBand (2);
    processor().startAlign();
    play (material, 4.0, 0.1f);   // progress shows that the capture (and its band) has begun
    processor().setBand (1);
    play (material);

    ASSERT_EQ (processor().getAlignState(), AlignState::applied);
    EXPECT_NEAR (processor().getLastAlignResult().delaySamples, 37.3, 0.05);

    align (material);
    EXPECT_NEAR (processor().getLastAlignResult().delaySamples, -150.0, 1.0);
}

TEST_F (AlignJob, UndoRestoresTheValuesBeforeTheLastAlignmentOnce)
{
    harness.set ("delay", 0.5f);
    align (Material (60.0, false));
    align (Material (-37.3, true, 4.0, 3));
    EXPECT_NEAR (delayMs(), -37.3f / 48.0f, 0.002f);
    EXPECT_EQ (polarity(), 1.0f);

    processor().undoAlign();
    EXPECT_NEAR (delayMs(), 1.25f, 0.002f);
    EXPECT_EQ (polarity(), 0.0f);
    EXPECT_EQ (processor().getAlignState(), AlignState::idle);
    EXPECT_FALSE (processor().canUndoAlign());

    processor().undoAlign();
    EXPECT_NEAR (delayMs(), 1.25f, 0.002f);
}

// A bass-like pair whose reference is also turned by a 70 Hz all-pass: the alignment sets the
// phase stage with the delay; undo brings back every value it changed; a later alignment on a
// pair that needs no stage turns it off. The bass is nearly all lows, whose own peak the turn
// moves away from band all's: only the stage makes the delay usable, which the listen offers
// after its fifteen seconds. (The material runs on past them: the capture begins only when the
// analysis thread wakes, which under load can be some blocks after the first.)
TEST_F (AlignJob, SetsThePhaseStageWhereItHelpsAndUndoRestoresItAll)
{
    harness.set ("phaseFreq", 1500.0f);
    harness.set ("phaseOrder", 1.0f);
    harness.set ("phaseQ", 3.0f);

    const double seconds = 30.0;
    Material turned (40.0, false, seconds);
    const zela::testing::NoiseSpec bass { rate, (int) (rate * seconds), 30.0, 20000.0, 5, 0.1, 150.0 };
    turned.track = zela::testing::bandNoise (bass);
    turned.reference = zela::testing::bandNoise (bass, 40.0);
    zela::testing::turnPhase (turned.reference, { true, 70.0, 1, 0.707 }, rate);

    align (turned, seconds);
    EXPECT_EQ (plainValue (processor(), "phase"), 1.0f);
    EXPECT_NEAR (plainValue (processor(), "phaseFreq"), 70.0f, 7.0f);
    EXPECT_EQ (plainValue (processor(), "phaseOrder"), 0.0f);
    EXPECT_NEAR (delayMs(), 40.0f / 48.0f, 0.02f);

    processor().undoAlign();
    const std::pair<const char*, float> before[] = { { "delay", 0.0f }, { "polarity", 0.0f }, { "phase", 0.0f },
                                                     { "phaseFreq", 1500.0f }, { "phaseOrder", 1.0f }, { "phaseQ", 3.0f } };
    for (const auto& [id, value] : before)
        EXPECT_FLOAT_EQ (plainValue (processor(), id), value) << id;

    align (turned, seconds);
    align (Material (60.0, false));
    EXPECT_EQ (plainValue (processor(), "phase"), 0.0f);
    EXPECT_FALSE (processor().getLastAlignResult().phase.on);
}

TEST_F (AlignJob, NoClearMatchChangesNothingAndKeepsTheOlderUndo)
{
    align (Material (60.0, false));

    // An unrelated reference plays until the alignment gives up after fifteen seconds: no clear
    // match, nothing touched. (The material runs on past them, as above.)
    Material unrelated (0.0, false, 30.0, 11);
    unrelated.reference = Material (0.0, false, 30.0, 12).track;
    processor().startAlign();
    play (unrelated, 30.0);

    EXPECT_EQ (processor().getAlignState(), AlignState::noClearMatch);
    EXPECT_EQ (processor().getLastAlignResult().quality, 0);
    EXPECT_NEAR (delayMs(), 1.25f, 0.002f);
    ASSERT_TRUE (processor().canUndoAlign());

    processor().undoAlign();
    EXPECT_EQ (delayMs(), 0.0f);
}

TEST_F (AlignJob, OneLoudSecondIsEstimatedOnceFifteenSecondsHavePlayed)
{
    Material material (-20.5, false, 16.0);
    std::fill (material.reference.begin() + (int) rate, material.reference.end(), 0.0f);

    processor().startAlign();
    play (material, 14.5);
    EXPECT_EQ (processor().getAlignState(), AlignState::listening);
    EXPECT_NEAR (processor().getAlignProgress(), 14.5f / 15.0f, 0.02f);   // undecided: the share of fifteen seconds consumed

    processRange (material, (int) (14.5 * rate), (int) (0.6 * rate));
    player.waitForTheResult();

    ASSERT_EQ (processor().getAlignState(), AlignState::applied);
    EXPECT_NEAR (processor().getLastAlignResult().delaySamples, -20.5, 0.1);
}

TEST_F (AlignJob, PrepareToPlayWhileListeningReturnsToIdleAndRestartsTheThread)
{
    const Material material (60.0, false);
    processor().startAlign();
    processRange (material, 0, (int) rate);

    processor().prepareToPlay (rate, hostBlock);
    EXPECT_EQ (processor().getAlignState(), AlignState::idle);

    align (material);
    EXPECT_NEAR (processor().getLastAlignResult().delaySamples, 60.0, 0.05);
}

TEST_F (AlignJob, AStateLoadedWhileListeningLetsTheAlignmentFinishOnTop)
{
    ZelaProcessor other;
    other.setParameterFromPlain ("delay", 3.0f);
    other.setBand (1);
    juce::MemoryBlock blob;
    other.getStateInformation (blob);

    const Material material (60.0, false);
    processor().startAlign();
    processRange (material, 0, (int) (0.5 * rate));
    processor().setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (processor().getAlignState(), AlignState::listening);
    play (material);   // from the material's start again: the capture holds a splice

    ASSERT_EQ (processor().getAlignState(), AlignState::applied);
    EXPECT_NEAR (delayMs(), 1.25f, 0.01f);
    processor().undoAlign();
    EXPECT_EQ (delayMs(), 3.0f);   // the undo record was taken from the loaded state
}

TEST_F (AlignJob, TheAudioCallbackAllocatesNothingWhileCapturing)
{
    const Material material (60.0, false);
    processor().startAlign();
    const int played = play (material, 4.0, 0.1f);   // the capture is running; the test's buffer is sized

    zela::test::ScopedAllocationCounter counter;
    processRange (material, played, 20 * hostBlock);
    EXPECT_EQ (counter.count(), 0);
}

TEST (AlignJobBlockSizes, EveryHostBlockSizeGivesWhatTheAlignerGivesOnTheSameAudio)
{
    // The estimator decides frame by frame, so neither the host's block size nor the timing of
    // the analysis thread's drains changes the answer: it equals the estimate of the whole
    // material pushed at once, as zela-align does, to the last bit.
    const Material material (-23.7, true, 4.0, 11);
    zela::AlignmentEstimator aligner;
    aligner.reset (0);
    aligner.push (material.track.data(), material.reference.data(), (int) material.track.size());
    ASSERT_TRUE (aligner.hasFinished());
    const auto expected = aligner.estimateWithPhase();

    for (const int block : { 32, 441, 8192 })
    {
        zela::test::ProcessorHarness harness (rate, block);
        zela::test::MaterialPlayer player (harness, block);
        harness.processor->startAlign();
        std::this_thread::sleep_for (std::chrono::milliseconds (100));   // the analysis thread starts capturing
        player.play (material);

        ASSERT_EQ (harness.processor->getAlignState(), AlignState::applied) << block;
        const auto result = harness.processor->getLastAlignResult();
        EXPECT_EQ (result.delaySamples, expected.delaySamples) << block;
        EXPECT_EQ (result.inverted, expected.inverted) << block;
        EXPECT_EQ (result.quality, expected.quality) << block;
        EXPECT_EQ (result.sigmaSamples, expected.sigmaSamples) << block;
    }
}
