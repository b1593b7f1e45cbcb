#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "HostRecorder.h"
#include "MaterialPlayer.h"
#include "MessagePump.h"
#include "ProcessorHarness.h"
#include "TestSignals.h"

#include <functional>
#include <thread>

using zela::AlignState;
using zela::test::Material;
using Role = ZelaProcessor::LinkRole;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int hostBlock = 512;

    /** The host's timeline as the test moves it: playing from a position, or stopped, or absent. */
    struct TestPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (playing);
            if (hasPosition)
                info.setTimeInSamples (position);
            return info;
        }

        int64_t position = 1000000;
        bool playing = true, hasPosition = true;
    };

    /** Instances of one process playing one timeline together, block by block in the order they
        were added, each with its own main and sidechain signals. */
    class LinkedSession
    {
    public:
        /** Every instance prepared for, and played in, host blocks of `blockSizeToUse` frames. */
        explicit LinkedSession (int blockSizeToUse = hostBlock) : blockSize (blockSizeToUse) {}

        struct Member
        {
            explicit Member (int blockSize) : harness (rate, blockSize) {}

            zela::test::ProcessorHarness harness;
            const std::vector<float>* main = nullptr;
            const std::vector<float>* sidechain = nullptr;
        };

        Member& add (int group, Role role, const std::vector<float>& main, const std::vector<float>* sidechain = nullptr)
        {
            auto& member = *members.emplace_back (std::make_unique<Member> (blockSize));
            member.harness.processor->setPlayHead (&head);
            member.harness.processor->setLink (group, role);
            member.main = &main;
            member.sidechain = sidechain != nullptr ? sidechain : &silence;
            return member;
        }

        /** A reference playing the material's reference and a track playing its track, linked in
            the group; returns the track. */
        ZelaProcessor& addPair (int group, const Material& material)
        {
            add (group, Role::reference, material.reference);
            return *add (group, Role::track, material.track).harness.processor;
        }

        /** Plays samples start .. start + count of every member's signals, moving the timeline on
            while it plays. */
        void playRange (int start, int count)
        {
            juce::MidiBuffer midi;
            for (int offset = 0; offset < count; offset += blockSize)
            {
                const int length = std::min (blockSize, count - offset);
                for (auto& member : members)
                {
                    auto& h = member->harness;
                    block.setSize (h.totalChannels(), length, false, false, true);
                    for (int ch = 0; ch < h.totalChannels(); ++ch)
                        block.copyFrom (ch, 0, (ch < h.mainChannels() ? *member->main : *member->sidechain).data() + start + offset, length);
                    h.processor->processBlock (block, midi);
                }
                if (head.playing)
                    head.position += length;
            }
        }

        /** Plays samples start .. start + count 0.1 s at a time, with the message thread
            running for 20 ms in between, so that the analysis threads keep up, and reading every
            member's meter, as their open windows do. */
        void playPaced (int start, int count)
        {
            for (int offset = 0; offset < count; offset += (int) rate / 10)
            {
                playRange (start + offset, std::min ((int) rate / 10, count - offset));
                zela::test::pumpMessages (20);
                for (auto& member : members)
                    member->harness.processor->hasMeterReading();
            }
        }

        /** Starts ALIGN in `listener` and waits until it takes audio. */
        static void startAlign (ZelaProcessor& listener)
        {
            listener.startAlign();
            for (int i = 0; i < 1000 && listener.getAlignState() == AlignState::listening && ! listener.isCapturing(); ++i)
                zela::test::pumpMessages (2);
        }

        /** Plays from sample `from` 0.1 s at a time, never more than a second ahead of the
            listener's analysis, until it stops listening or `seconds` have played; then waits for
            its result. Returns where it stopped. */
        int playWhileListening (ZelaProcessor& listener, int from, double seconds)
        {
            const int end = std::min ((int) silence.size(), from + (int) (seconds * rate));
            const int chunk = (int) (rate * 0.1);
            const auto listening = [&] { return listener.getAlignState() == AlignState::listening; };
            const auto waitFor = [&] (int backlogAllowed)
            {
                for (int i = 0; i < 2000 && listening() && listener.getAlignBacklog() > backlogAllowed; ++i)
                    zela::test::pumpMessages (5);
            };

            int played = from;
            for (; played < end && listening(); played += std::min (chunk, end - played))
            {
                playRange (played, std::min (chunk, end - played));
                zela::test::pumpMessages (5);
                waitFor ((int) rate);
            }

            waitFor (0);
            for (int i = 0; i < 3000 && listening(); ++i)
                zela::test::pumpMessages (10);
            return played;
        }

        void remove (Member& member)
        {
            members.erase (std::find_if (members.begin(), members.end(), [&] (auto& m) { return m.get() == &member; }));
        }

        TestPlayHead head;
        std::vector<float> silence = std::vector<float> ((size_t) (rate * 17.0), 0.0f);

    private:
        const int blockSize;
        std::vector<std::unique_ptr<Member>> members;
        juce::AudioBuffer<float> block { 4, hostBlock };
    };

    /** Runs the message thread until `condition` holds, three seconds at most; whether it held. */
    bool eventually (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 300 && ! condition(); ++i)
            zela::test::pumpMessages (10);
        return condition();
    }

    zela::AlignResult alignedWhole (const Material& material)
    {
        zela::AlignmentEstimator aligner;
        aligner.prepare (rate);
        aligner.reset (0);
        aligner.push (material.track.data(), material.reference.data(), (int) material.track.size());
        return aligner.estimateWithPhase();
    }
}

//==============================================================================
TEST (LinkedListen, ATrackWithoutSidechainAlignsToTheLinkedReferenceExactlyAsRoutedInEveryBlockSize)
{
    // A routed listen gives, to the last bit, the estimate of the whole material pushed at once.
    const Material material (-23.7, true, 4.0, 11);
    const auto routed = alignedWhole (material);

    for (const int blockSize : { 1, 512, 8192 })
    {
        LinkedSession session (blockSize);
        auto& track = session.addPair (1, material);

        LinkedSession::startAlign (track);
        EXPECT_EQ (track.getAlignSource(), ZelaProcessor::AlignSource::link);
        session.playWhileListening (track, 0, 4.0);

        ASSERT_EQ (track.getAlignState(), AlignState::applied) << blockSize;
        const auto linked = track.getLastAlignResult();
        EXPECT_EQ (linked.delaySamples, routed.delaySamples) << blockSize;
        EXPECT_EQ (linked.inverted, routed.inverted) << blockSize;
        EXPECT_EQ (linked.quality, routed.quality) << blockSize;
        EXPECT_EQ (linked.confidence, routed.confidence) << blockSize;
        EXPECT_EQ (linked.sigmaSamples, routed.sigmaSamples) << blockSize;
        EXPECT_NEAR (zela::test::plainValue (track, "delay"), -23.7 * 1000.0 / rate, 0.002) << blockSize;
    }
}

TEST (LinkedListen, ARoutedSidechainWinsOverTheLink)
{
    const Material routed (60.0, false, 6.0, 3), linked (-37.0, true, 6.0, 3);

    LinkedSession session;
    session.add (2, Role::reference, linked.reference);
    auto& track = *session.add (2, Role::track, routed.track, &routed.reference).harness.processor;

    session.playRange (0, (int) rate / 2);   // the sidechain is heard before ALIGN
    LinkedSession::startAlign (track);
    EXPECT_EQ (track.getAlignSource(), ZelaProcessor::AlignSource::sidechain);
    session.playWhileListening (track, (int) rate / 2, 5.0);

    ASSERT_EQ (track.getAlignState(), AlignState::applied);
    EXPECT_NEAR (track.getLastAlignResult().delaySamples, 60.0, 0.05);
    EXPECT_FALSE (track.getLastAlignResult().inverted);
}

// The host's name for the reference's track reaches the group's tracks; a listen keeps the one it
// started with, and a listen without the link has none.
TEST (LinkedListen, AListenKeepsTheTrackNameOfItsReference)
{
    const auto name = [] (ZelaProcessor& processor, const char* trackName) {
        juce::AudioProcessor::TrackProperties properties;
        properties.name = trackName;
        processor.updateTrackProperties (properties);
    };
    zela::test::ProcessorHarness reference, track;
    name (*reference.processor, "Overheads");   // before it is a reference
    reference.processor->setLink (2, Role::reference);
    track.processor->setLink (2, Role::track);
    ASSERT_TRUE (track.processor->hasGroupReference());

    track.processor->startAlign();
    EXPECT_EQ (track.processor->getAlignSource(), ZelaProcessor::AlignSource::link);
    EXPECT_EQ (track.processor->getListenedReference().group, 2);
    EXPECT_EQ (track.processor->getListenedReference().trackName, "Overheads");
    name (*reference.processor, "OH pair");
    EXPECT_EQ (track.processor->getListenedReference().trackName, "Overheads");
    track.processor->cancelAlign();

    track.processor->startAlign();
    EXPECT_EQ (track.processor->getListenedReference().trackName, "OH pair");
    track.processor->cancelAlign();

    reference.processor->setLink (0, Role::track);
    EXPECT_FALSE (track.processor->hasGroupReference());
    track.processor->startAlign();
    EXPECT_EQ (track.processor->getLastAlignResult().reason, zela::NoMatchReason::noReference);
    EXPECT_EQ (track.processor->getListenedReference().group, 0);
    EXPECT_EQ (track.processor->getListenedReference().trackName, "");
    track.processor->setLink (0, Role::track);
}

TEST (LinkedListen, WithNoReferenceAnywhereALinkedTrackDoesNotListen)
{
    zela::test::ProcessorHarness linkedTrack, unlinked;
    linkedTrack.processor->setLink (4, Role::track);

    linkedTrack.processor->startAlign();
    EXPECT_EQ (linkedTrack.processor->getAlignState(), AlignState::noClearMatch);
    EXPECT_EQ (linkedTrack.processor->getLastAlignResult().reason, zela::NoMatchReason::noReference);
    EXPECT_FALSE (linkedTrack.processor->canUndoAlign());

    unlinked.processor->startAlign();   // an instance that is not linked listens as it always did
    EXPECT_EQ (unlinked.processor->getAlignState(), AlignState::listening);
    unlinked.processor->cancelAlign();

    zela::test::ProcessorHarness reference;   // a reference in another group is no reference here
    reference.processor->setLink (3, Role::reference);
    linkedTrack.processor->startAlign();
    EXPECT_EQ (linkedTrack.processor->getAlignState(), AlignState::noClearMatch);
}

TEST (LinkedListen, TheReferenceLeavingMidListenAppliesNothing)
{
    const Material material (30.0, false);
    LinkedSession session;
    auto& reference = session.add (1, Role::reference, material.reference);
    auto& track = *session.add (1, Role::track, material.track).harness.processor;

    LinkedSession::startAlign (track);
    session.playRange (0, (int) rate);
    session.remove (reference);
    session.playWhileListening (track, (int) rate, 3.0);

    EXPECT_EQ (track.getAlignState(), AlignState::noClearMatch);
    EXPECT_EQ (track.getLastAlignResult().reason, zela::NoMatchReason::referenceLeft);
    EXPECT_EQ (zela::test::plainValue (track, "delay"), 0.0f);
    EXPECT_FALSE (track.canUndoAlign());
}

// Instances at different rates cannot pair; a reference that changes its rate during a listen
// ends it, with nothing applied.
TEST (LinkedListen, RatesThatDifferOrChangeAreNeverPaired)
{
    const Material material (30.0, false);
    LinkedSession session;
    auto& reference = *session.add (1, Role::reference, material.reference).harness.processor;
    auto& track = *session.add (1, Role::track, material.track).harness.processor;

    reference.prepareToPlay (44100.0, hostBlock);
    track.startAlign();
    EXPECT_EQ (track.getAlignState(), AlignState::noClearMatch);
    EXPECT_EQ (track.getLastAlignResult().reason, zela::NoMatchReason::noReference);

    reference.prepareToPlay (rate, hostBlock);
    LinkedSession::startAlign (track);
    session.playRange (0, (int) rate / 2);
    reference.prepareToPlay (96000.0, hostBlock);
    session.playWhileListening (track, (int) rate / 2, 3.0);

    EXPECT_EQ (track.getAlignState(), AlignState::noClearMatch);
    EXPECT_EQ (track.getLastAlignResult().reason, zela::NoMatchReason::referenceLeft);
    EXPECT_EQ (zela::test::plainValue (track, "delay"), 0.0f);
}

TEST (LinkedListen, StopsJumpsAndBlocksWithoutAPositionAreSkipped)
{
    const Material material (41.5, true, 8.0, 5);
    LinkedSession session;
    auto& track = session.addPair (1, material);

    LinkedSession::startAlign (track);
    session.playRange (0, (int) rate);
    session.head.playing = false;                 // stopped: the material goes on, the timeline does not
    session.playRange ((int) rate, (int) rate / 2);
    session.head.playing = true;
    session.head.position -= 200000;              // a jump back, as a loop does
    session.playRange ((int) (rate * 1.5), (int) rate / 2);
    session.head.hasPosition = false;             // a host that gives no position for a while
    session.playRange ((int) (rate * 2.0), (int) rate / 4);
    session.head.hasPosition = true;
    session.playWhileListening (track, (int) (rate * 2.25), 5.0);

    ASSERT_EQ (track.getAlignState(), AlignState::applied);
    EXPECT_NEAR (track.getLastAlignResult().delaySamples, 41.5, 0.05);
    EXPECT_TRUE (track.getLastAlignResult().inverted);
}

// The link carries the reference instance's own input: a plug-in with latency ahead of it (here a
// second ZELA, 496 samples) makes the reference that much late, and the track is moved by it too.
// What the user must do about it is in the user's guide.
TEST (LinkedListen, LatencyAheadOfTheReferenceMovesTheTrackByThatLatency)
{
    const Material material (-100.0, false, 4.0, 13);
    zela::test::ProcessorHarness ahead;
    const auto delayed = ahead.run (material.reference, std::vector<float> (material.reference.size(), 0.0f), hostBlock);
    const std::vector<float> lateReference (delayed.getReadPointer (0), delayed.getReadPointer (0) + delayed.getNumSamples());

    LinkedSession session;
    session.add (1, Role::reference, lateReference);
    auto& track = *session.add (1, Role::track, material.track).harness.processor;

    LinkedSession::startAlign (track);
    session.playWhileListening (track, 0, 4.0);

    ASSERT_EQ (track.getAlignState(), AlignState::applied);
    EXPECT_NEAR (track.getLastAlignResult().delaySamples, -100.0 + ahead.processor->getBaseLatency(), 0.05);
}

TEST (LinkedListen, WithoutAnyPositionTheListenEndsAfterFifteenSecondsWithNothingChanged)
{
    const Material material (10.0, false, 16.0, 9);
    LinkedSession session;
    auto& track = session.addPair (1, material);
    session.head.hasPosition = false;

    LinkedSession::startAlign (track);
    session.playWhileListening (track, 0, 16.0);

    EXPECT_EQ (track.getAlignState(), AlignState::noClearMatch);
    EXPECT_EQ (zela::test::plainValue (track, "delay"), 0.0f);
}

// A linked track whose meter is read writes its meter's signals for the analysis thread.
TEST (LinkedListen, APublishingReferenceAListeningTrackAndAMeteringTrackAllocateNothing)
{
    const Material material (12.0, false);
    LinkedSession session;
    auto& track = session.addPair (1, material);
    auto& metering = *session.add (1, Role::track, material.track).harness.processor;

    LinkedSession::startAlign (track);
    session.playPaced (0, (int) rate);   // the test's own buffer is sized, and the meter runs
    ASSERT_TRUE (eventually ([&] { return metering.hasMeterReading(); }));

    zela::test::ScopedAllocationCounter counter;
    session.playRange ((int) rate, 40 * hostBlock);
    EXPECT_EQ (counter.count(), 0);
    EXPECT_TRUE (track.isCapturing());
}

//==============================================================================
// A linked track without a sidechain comes to read what an instance with the reference routed to
// its sidechain reads on the same material, a little later: with the track lined up by its
// correction, and left a little off, upright and turned over.
TEST (LinkedMeter, ALinkedTrackComesToReadWhatARoutedOneReads)
{
    const Material material (24.0, false, 3.0, 7);   // the reference is 0.5 ms late

    struct Correction { float delayMs, polarity; };
    for (const auto correction : { Correction { 0.5f, 0.0f }, Correction { 0.46f, 0.0f }, Correction { 0.46f, 1.0f } })
    {
        LinkedSession session;
        auto& routed = *session.add (0, Role::track, material.track, &material.reference).harness.processor;
        auto& linked = session.addPair (1, material);
        for (auto* track : { &routed, &linked })
        {
            track->setParameterFromPlain ("delay", correction.delayMs);
            track->setParameterFromPlain ("polarity", correction.polarity);
        }

        session.playPaced (0, (int) material.track.size());

        ASSERT_TRUE (routed.hasMeterReading());
        EXPECT_TRUE (eventually ([&]
        {
            return linked.hasMeterReading() && std::abs (linked.getCorrelation() - routed.getCorrelation()) < 0.001f
                   && std::abs (linked.getSumGainDb() - routed.getSumGainDb()) < 0.01f;
        })) << correction.delayMs << " ms, polarity " << correction.polarity << ": linked " << linked.getCorrelation()
            << ", " << linked.getSumGainDb() << " dB; routed " << routed.getCorrelation() << ", " << routed.getSumGainDb() << " dB";
    }
}

TEST (LinkedMeter, WithNoReferencePublishedALinkedTrackReadsNothing)
{
    const Material material (24.0, false, 3.0, 7);
    LinkedSession session;
    auto& track = *session.add (3, Role::track, material.track).harness.processor;

    session.playPaced (0, (int) rate);
    EXPECT_FALSE (track.hasMeterReading());

    auto& reference = session.add (3, Role::reference, material.reference);
    session.playPaced ((int) rate, (int) rate);
    ASSERT_TRUE (eventually ([&] { return track.hasMeterReading(); }));

    session.remove (reference);   // its reference leaves the group
    session.playPaced ((int) rate * 2, (int) rate / 2);
    EXPECT_TRUE (eventually ([&] { return ! track.hasMeterReading(); }));
}

// Nobody reading a linked track's meter (its window closed), the pairing stops; read again, the
// readings come back while the song plays on.
TEST (LinkedMeter, AMeterReadAgainAfterAPauseComesBack)
{
    const Material material (24.0, false, 3.0, 7);
    LinkedSession session;
    auto& track = session.addPair (2, material);

    session.playPaced (0, (int) rate);
    ASSERT_TRUE (eventually ([&] { return track.hasMeterReading(); }));

    zela::test::pumpMessages (1200);
    session.playRange ((int) rate, (int) rate);
    EXPECT_FALSE (track.hasMeterReading());

    session.playPaced ((int) rate * 2, (int) rate / 2);
    EXPECT_TRUE (eventually ([&] { return track.hasMeterReading(); }));
}

// A reference on the sidechain wins over the link for the meter as it does for ALIGN: the linked
// track reads exactly what an instance that is not linked reads.
TEST (LinkedMeter, ALinkedTrackWithASidechainReadsItsSidechainAsBefore)
{
    const Material routedMaterial (24.0, false, 2.0, 7), linkedMaterial (-60.0, true, 2.0, 8);
    LinkedSession session;
    auto& unlinked = *session.add (0, Role::track, routedMaterial.track, &routedMaterial.reference).harness.processor;
    session.add (2, Role::reference, linkedMaterial.reference);
    auto& linked = *session.add (2, Role::track, routedMaterial.track, &routedMaterial.reference).harness.processor;

    for (int start = 0; start < (int) routedMaterial.track.size(); start += (int) rate / 10)
    {
        session.playRange (start, (int) rate / 10);
        zela::test::pumpMessages (10);
        ASSERT_EQ (linked.hasMeterReading(), unlinked.hasMeterReading()) << start;
        ASSERT_EQ (linked.getCorrelation(), unlinked.getCorrelation()) << start;
        ASSERT_EQ (linked.getSumGainDb(), unlinked.getSumGainDb()) << start;
    }
}

//==============================================================================
TEST (LinkReference, PassesTheTrackThroughAndKeepsItsSettingsForLater)
{
    zela::test::ProcessorHarness h;
    const auto input = Material (0.0, false, 0.5).track;
    const std::vector<float> silence (input.size(), 0.0f);
    h.set ("delay", 3.0f);
    h.set ("polarity", 1.0f);
    h.set ("original", 1.0f);   // A/B does nothing either
    h.processor->setLink (1, Role::reference);

    const int latency = h.processor->getBaseLatency();
    const auto through = h.run (input, silence, hostBlock);
    for (int i = latency; i < (int) input.size(); ++i)
        ASSERT_EQ (through.getSample (0, i), input[(size_t) (i - latency)]) << i;

    EXPECT_EQ (zela::test::plainValue (*h.processor, "delay"), 3.0f);
    EXPECT_EQ (zela::test::plainValue (*h.processor, "polarity"), 1.0f);

    // Back to a track: the kept settings apply again (3 ms is 144 samples, inverted).
    h.processor->setLink (0, Role::track);
    h.set ("original", 0.0f);
    const auto corrected = h.run (input, silence, hostBlock);
    for (int i = 3000; i < (int) input.size(); i += 31)
        ASSERT_NEAR (corrected.getSample (0, i), -input[(size_t) (i - latency - 144)], 1e-4f) << i;
}

TEST (LinkReference, ASecondReferenceWaitsAndTakesOverWhenTheFirstLeaves)
{
    auto first = std::make_unique<ZelaProcessor>();
    ZelaProcessor second;
    first->setLink (2, Role::reference);
    second.setLink (2, Role::reference);

    EXPECT_TRUE (first->isPublishingReference());
    EXPECT_FALSE (second.isPublishingReference());
    EXPECT_EQ (second.getLinkRole(), Role::reference);

    first.reset();
    EXPECT_TRUE (second.isPublishingReference());
}

// 32 instances come and go in a group, as references and tracks, while a reference and a
// listening track of that group play on another thread: nothing crashes, and the listen ends.
TEST (LinkChurn, InstancesComingAndGoingWhileOthersPlay)
{
    const Material material (20.0, false, 6.0, 2);
    LinkedSession session;
    auto& track = session.addPair (1, material);
    LinkedSession::startAlign (track);

    std::atomic<bool> done { false };
    std::thread player ([&]
    {
        for (int start = 0; start + hostBlock <= (int) material.track.size() && ! done.load(); start += hostBlock)
            session.playRange (start, hostBlock);
    });

    const std::vector<float> shortTrack (material.track.begin(), material.track.begin() + 4096);
    for (int round = 0; round < 32; ++round)
    {
        zela::test::ProcessorHarness visitor;
        visitor.processor->setLink (1, round % 2 == 0 ? Role::reference : Role::track);
        if (visitor.processor->isLinkedTrack())
            visitor.processor->startAlign();   // a listen that its instance's removal ends
        visitor.run (shortTrack, shortTrack, hostBlock);
        visitor.processor->setLink (1 + round % 4, Role::reference);
    }

    done.store (true);
    player.join();
    for (int i = 0; i < 3000 && track.getAlignState() == AlignState::listening; ++i)
        zela::test::pumpMessages (10);
    EXPECT_NE (track.getAlignState(), AlignState::listening);
}

//==============================================================================
namespace
{
    /** A reference and tracks it lags by the given delays (all one band noise). */
    struct GroupMaterial
    {
        explicit GroupMaterial (std::vector<double> delaysToUse) : delays (std::move (delaysToUse))
        {
            const zela::testing::NoiseSpec spec { rate, (int) (rate * 4.0), 30.0, 20000.0, 17, 0.1 };
            reference = zela::testing::bandNoise (spec, 60.0);
            for (const auto delay : delays)
                tracks.push_back (zela::testing::bandNoise (spec, 60.0 - delay));
        }

        std::vector<double> delays;
        std::vector<float> reference;
        std::vector<std::vector<float>> tracks;
    };

    /** Plays the group's material until the reference's group alignment ends. */
    void playGroup (LinkedSession& session, ZelaProcessor& reference, int seconds = 4)
    {
        const int chunk = (int) (rate * 0.1);
        for (int played = 0; played < (int) (rate * seconds) && reference.getAlignState() == AlignState::listening; played += chunk)
        {
            session.playRange (played, chunk);
            zela::test::pumpMessages (20);
        }
        for (int i = 0; i < 3000 && reference.getAlignState() == AlignState::listening; ++i)
            zela::test::pumpMessages (10);
    }
}

TEST (GroupAlign, OneAlignInTheReferenceAlignsEveryTrackOfTheGroupAndOneUndoUndoesThem)
{
    const GroupMaterial material ({ 10.0, 25.5, -30.0, 45.0 });
    LinkedSession session;
    auto& reference = *session.add (1, Role::reference, material.reference).harness.processor;
    std::vector<ZelaProcessor*> tracks;
    for (const auto& track : material.tracks)
        tracks.push_back (session.add (1, Role::track, track).harness.processor.get());

    reference.startAlign();
    EXPECT_EQ (reference.getAlignState(), AlignState::listening);
    for (auto* track : tracks)
        EXPECT_EQ (track->getAlignSource(), ZelaProcessor::AlignSource::link);
    playGroup (session, reference);

    ASSERT_EQ (reference.getAlignState(), AlignState::applied);
    EXPECT_EQ (reference.getGroupOutcome().aligned, 4);
    EXPECT_EQ (reference.getAlignProgress(), 1.0f);
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        ASSERT_EQ (tracks[i]->getAlignState(), AlignState::applied) << i;
        EXPECT_NEAR (tracks[i]->getLastAlignResult().delaySamples, material.delays[i], 0.05) << i;
    }
    EXPECT_EQ (zela::test::plainValue (reference, "delay"), 0.0f);   // the reference itself never moves

    ASSERT_TRUE (reference.canUndoAlign());
    reference.undoAlign();
    for (auto* track : tracks)
        EXPECT_EQ (zela::test::plainValue (*track, "delay"), 0.0f);
    EXPECT_FALSE (reference.canUndoAlign());
}

TEST (GroupAlign, CancelInTheReferenceCancelsEveryTrack)
{
    const GroupMaterial material ({ 10.0, -20.0 });
    LinkedSession session;
    auto& reference = *session.add (2, Role::reference, material.reference).harness.processor;
    auto& first = *session.add (2, Role::track, material.tracks[0]).harness.processor;
    auto& second = *session.add (2, Role::track, material.tracks[1]).harness.processor;

    reference.startAlign();
    session.playRange (0, (int) rate / 2);
    reference.cancelAlign();

    EXPECT_EQ (reference.getAlignState(), AlignState::idle);
    EXPECT_EQ (first.getAlignState(), AlignState::idle);
    EXPECT_EQ (second.getAlignState(), AlignState::idle);
}

TEST (GroupAlign, AGroupWithoutTracksAndATrackThatLeavesAreReported)
{
    const GroupMaterial material ({ 10.0, -20.0 });
    LinkedSession session;
    auto& reference = *session.add (3, Role::reference, material.reference).harness.processor;

    reference.startAlign();
    EXPECT_EQ (reference.getAlignState(), AlignState::noClearMatch);
    EXPECT_EQ (reference.getGroupOutcome().aligned + reference.getGroupOutcome().left, 0);

    auto& staying = *session.add (3, Role::track, material.tracks[0]).harness.processor;
    auto& leaving = session.add (3, Role::track, material.tracks[1]);
    reference.startAlign();
    session.playRange (0, (int) rate / 2);
    session.remove (leaving);   // removed from the project while the group listens
    playGroup (session, reference);

    EXPECT_EQ (reference.getAlignState(), AlignState::applied);
    EXPECT_EQ (reference.getGroupOutcome().aligned, 1);
    EXPECT_EQ (reference.getGroupOutcome().left, 1);
    EXPECT_EQ (staying.getAlignState(), AlignState::applied);
}

// Only the reference that publishes for its group aligns the group; one waiting in line starts
// nothing.
TEST (GroupAlign, AWaitingSecondReferenceStartsNothing)
{
    const GroupMaterial material ({ 10.0 });
    LinkedSession session;
    auto& publishing = *session.add (4, Role::reference, material.reference).harness.processor;
    auto& waiting = *session.add (4, Role::reference, material.reference).harness.processor;
    auto& track = *session.add (4, Role::track, material.tracks[0]).harness.processor;
    ASSERT_FALSE (waiting.isPublishingReference());

    waiting.startAlign();
    EXPECT_EQ (waiting.getAlignState(), AlignState::idle);
    EXPECT_EQ (track.getAlignState(), AlignState::idle);

    publishing.startAlign();
    EXPECT_EQ (track.getAlignState(), AlignState::listening);
    publishing.cancelAlign();
}

//==============================================================================
// A reopened project re-forms its links whatever order the host loads its instances in: its
// reference's ALIGN then aligns every track of the group, each to the link.
TEST (LinkState, AReopenedGroupAlignsWhateverOrderItsInstancesLoadIn)
{
    const GroupMaterial material ({ 10.0, -20.0, 35.0 });
    std::vector<juce::MemoryBlock> states (material.tracks.size() + 1);   // the reference's first
    {
        std::vector<zela::test::ProcessorHarness> saved (states.size());
        for (size_t i = 0; i < saved.size(); ++i)
        {
            saved[i].processor->setLink (1, i == 0 ? Role::reference : Role::track);
            saved[i].processor->getStateInformation (states[i]);
        }
    }

    for (const bool referenceLast : { false, true })
    {
        LinkedSession session;
        std::vector<ZelaProcessor*> instances { session.add (0, Role::track, material.reference).harness.processor.get() };
        for (const auto& track : material.tracks)
            instances.push_back (session.add (0, Role::track, track).harness.processor.get());

        for (size_t n = 0; n < instances.size(); ++n)
        {
            const size_t i = referenceLast ? instances.size() - 1 - n : n;
            instances[i]->setStateInformation (states[i].getData(), (int) states[i].getSize());
        }

        auto& reference = *instances[0];
        ASSERT_TRUE (reference.isPublishingReference()) << referenceLast;
        reference.startAlign();
        playGroup (session, reference);

        EXPECT_EQ (reference.getGroupOutcome().aligned, (int) material.tracks.size()) << referenceLast;
        for (size_t i = 1; i < instances.size(); ++i)
        {
            EXPECT_EQ (instances[i]->getAlignSource(), ZelaProcessor::AlignSource::link) << referenceLast << i;
            EXPECT_NEAR (instances[i]->getLastAlignResult().delaySamples, material.delays[i - 1], 0.05) << referenceLast << i;
        }
    }
}
