#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <mutex>
#include <optional>

#include "AlignResult.h"
#include "AlignState.h"
#include "AlignmentEstimator.h"
#include "CaptureFifo.h"
#include "CorrelationMeter.h"
#include "DelayLine.h"
#include "LinkRegistry.h"
#include "LinkedMeter.h"
#include "PhaseStage.h"
#include "TimelinePairing.h"
#include "ParameterLayout.h"

class ZelaEmbed;

/**
    The plug-in's audio processor: the track on the main bus is delayed by a fractional number of
    samples and polarity-corrected against the reference on the sidechain, behind a fixed base
    latency that the host compensates.

    ALIGN runs on three threads: the audio callback copies track and reference into a lock-free
    capture ring, the analysis thread "ZELA ALINEAR" drains it into the estimator, and the message
    thread applies the result (handleAsyncUpdate) with an undo record.

    The user interface talks to it only through the public operations below, all called on the
    message thread; the audio callback reads everything it shares with them through atomics.

    It is also its own VST3 client extensions: the VST3 wrapper asks the processor for them,
    and the processor hands every request to its REAPER panel view.
*/
class ZelaProcessor : public juce::AudioProcessor,
                      private juce::AsyncUpdater,
                      private juce::Thread,
                      public juce::VST3ClientExtensions
{
public:
    ZelaProcessor();
    ~ZelaProcessor() override;

    //==============================================================================
    using AudioProcessor::processBlock;
    using AudioProcessor::processBlockBypassed;
    using AudioProcessor::addListener;      // not the private Thread base's
    using AudioProcessor::removeListener;

    const juce::String getName() const override { return "ZELA"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override { return 0.02; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    /** Keeps the name the host gives the instance's track; a reference hands it to its group. */
    void updateTrackProperties (const TrackProperties&) override;

    //==============================================================================
    double getWorkingSampleRate() const noexcept      { return workingSampleRate.load(); }

    int getBand() const noexcept                      { return band.load(); }
    void setBand (int newBand) noexcept               { band.store (juce::jlimit (0, 2, newBand)); }
    bool getListenSum() const noexcept                { return listenSum.load(); }
    void setListenSum (bool shouldListen) noexcept    { listenSum.store (shouldListen); }
    bool isReferencePresent() const noexcept          { return referencePresent.load(); }

    /** The meter's readings: from the sidechain, or in a linked track without one, from its
        group's reference (paired off the audio thread, a few tens of milliseconds late, and only
        while something reads them, as an open window does). */
    float getCorrelation() const noexcept             { return shownMeter().getCorrelation(); }
    float getSumGainDb() const noexcept               { return shownMeter().getSumGainDb(); }
    bool hasMeterReading() const noexcept             { return shownMeter().hasReading(); }

    /** The remembered editor size; 0 x 0 when unknown. */
    std::pair<int, int> getEditorSize() const noexcept { return { editorWidth.load(), editorHeight.load() }; }
    void setEditorSize (int width, int height) noexcept;

    /** Sets one parameter from its plain value inside one host change gesture. Unknown IDs and
        non-finite values are ignored; the parameter clamps to its legal range. */
    void setParameterFromPlain (const juce::String& parameterId, float plainValue);

    //==============================================================================
    /** Starts listening for an alignment, unless one is already listening. */
    void startAlign();

    /** Abandons a listening alignment without applying anything. Also safe from prepareToPlay. */
    void cancelAlign();

    /** Restores "delay", "polarity" and the phase stage's parameters from before the last applied
        alignment, once. */
    void undoAlign();

    /** In a reference: whether its last group alignment can be undone in the tracks it aligned. */
    bool canUndoAlign() const noexcept                { return isLinkReference() ? groupUndoAvailable : undoAvailable; }
    zela::AlignState getAlignState() const noexcept   { return (zela::AlignState) alignState.load(); }

    /** True once the analysis thread has begun taking audio for the listen that was started. */
    bool isCapturing() const noexcept                 { return capturing.load(); }

    /** 0 at the start of a listen, usable audio gathered over two seconds, 1 once applied. */
    float getAlignProgress() const noexcept           { return alignProgress.load(); }

    /** Samples captured for the listen that the analysis thread has not taken yet. A host playing
        faster than real time (an offline render) can fill the four-second capture ring, whose
        newest samples are then dropped. */
    int getAlignBacklog() const noexcept              { return capture.getNumReady() + getLinkedBacklog(); }

    /** The result of the last finished alignment (all zero before the first). */
    zela::AlignResult getLastAlignResult() const noexcept { return publishedResult; }

    //==============================================================================
    /** What an instance is in its link group. Stored by number, so the values never change. */
    enum class LinkRole : int { track = 0, reference = 1 };

    /** Where a listen takes its reference from: chosen when ALIGN starts, kept until it ends. */
    enum class AlignSource : int { sidechain = 0, link = 1 };

    /** The link group: 0 off, 1 to 4 for A to D. */
    int getLinkGroup() const noexcept                 { return linkGroup.load(); }
    LinkRole getLinkRole() const noexcept             { return (LinkRole) linkRole.load(); }

    /** Links the instance to a group (0 off, 1 to 4) in a role; anything out of range means off.
        Tells the host that the project changed. */
    void setLink (int group, LinkRole role);

    /** A reference in a group is inactive for the track: its delay, polarity, phase and A/B keep
        their values but do nothing. */
    bool isLinkReference() const noexcept             { return getLinkGroup() != 0 && getLinkRole() == LinkRole::reference; }

    /** A track in a link group: ALIGN listens to the group's reference when the sidechain is silent. */
    bool isLinkedTrack() const noexcept               { return getLinkGroup() != 0 && getLinkRole() == LinkRole::track; }

    /** The reference that publishes for its group; a second reference in a group waits. */
    bool isPublishingReference() const noexcept       { return publishing.load(); }

    /** The source of the listen running, or of the last one. */
    AlignSource getAlignSource() const noexcept       { return (AlignSource) alignSource.load(); }

    /** The group whose reference the listen running, or the last one, took (0 for the sidechain),
        and the name of that reference's track (empty when the host names no tracks). Message thread. */
    struct ListenedReference
    {
        int group = 0;
        juce::String trackName;
    };

    ListenedReference getListenedReference() const    { return listenedReference; }

    /** A linked track's group has a publishing reference in this process. */
    bool hasGroupReference() const;

    /** The link does nothing for now: a reference waits while another one publishes for its group,
        or a track's group has no reference in this process (a host that runs each plug-in in a
        process of its own leaves every instance alone). */
    bool isLinkWaiting() const;

    /** How the last group alignment of this reference went: its tracks aligned, those that found
        no clear match, and those that left the group meanwhile. */
    struct GroupOutcome
    {
        int aligned = 0, noClearMatch = 0, left = 0;
    };

    GroupOutcome getGroupOutcome() const noexcept     { return groupOutcome; }

    /** The delay line's base latency: what the plug-in reports to the host. */
    int getBaseLatency() const noexcept { return mainDelay.getBaseLatency(); }

    //==============================================================================
    /** The view REAPER shows in its panels: created on the first call, owned until destruction. */
    juce::VST3ClientExtensions* getVST3ClientExtensions();

    int32_t queryIEditController (const Steinberg::TUID interfaceId, void** object) override;
    int32_t queryIAudioProcessor (const Steinberg::TUID interfaceId, void** object) override;
    void setIComponentHandler (Steinberg::FUnknown* handler) override;
    void setIHostApplication (Steinberg::FUnknown* host) override;

private:
    std::atomic<int> editorWidth { 0 }, editorHeight { 0 };

public:
    juce::AudioProcessorValueTreeState parameters;

private:
    void process (juce::AudioBuffer<float>&, bool bypassed) noexcept;
    /** Where the audio thread hands the track on in this block: a reference's published signal,
        a linked listen's own capture, a linked track's meter signals, and the timeline position
        of the block's first sample. */
    struct LinkTargets
    {
        zela::TimelineRing* publish = nullptr;
        zela::TimelineRing* capture = nullptr;
        zela::MeterTimeline* meter = nullptr;
        std::optional<int64_t> position;
    };

    void processSubBlock (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& sidechain,
                          int start, int length, bool addReference, bool captureInput,
                          const LinkTargets&) noexcept;
    LinkTargets linkTargets (bool captureInput) noexcept;
    std::optional<int64_t> timelinePosition() noexcept;
    bool applyLink (int group, LinkRole role);
    void refreshLink();
    int getLinkedBacklog() const noexcept;
    void prepareLinkRings (double sampleRate);
    int followLinkMeter();
    bool isMeterWatched() const noexcept;
    const zela::CorrelationMeter& shownMeter() const noexcept;
    bool chooseAlignSource();
    void applyParameterTarget (bool bypassed) noexcept;
    zela::PhaseSetting phaseSetting() const noexcept;
    bool isOn (const std::atomic<float>* raw) const noexcept { return raw->load() > 0.5f; }

    void run() override;
    void handleAsyncUpdate() override;
    void abandonListen();
    void startGroupAlign();
    void followGroupAlign();
    void cancelGroupAlign();
    void undoGroupAlign();
    void beginCapture();
    void drainCapture (std::vector<float>& track, std::vector<float>& reference);
    void finishCapture (std::optional<zela::AlignResult> result = std::nullopt);
    int drainLinkedCapture (std::vector<float>& track, std::vector<float>& reference);

    std::atomic<float>* const delayValue;
    std::atomic<float>* const polarityValue;
    std::atomic<float>* const originalValue;
    std::atomic<float>* const phaseValue;
    std::atomic<float>* const phaseFreqValue;
    std::atomic<float>* const phaseOrderValue;
    std::atomic<float>* const phaseQValue;

    std::atomic<double> workingSampleRate { 48000.0 };
    int blockSize = 512;
    zela::DelayLine mainDelay, referenceDelay, dryDelay;
    zela::PhaseStage phaseStage;
    zela::CorrelationMeter meter;
    juce::AudioBuffer<float> scratch;
    std::atomic<int> band { 0 };
    std::atomic<bool> listenSum { false };
    std::atomic<bool> referencePresent { false };
    int referenceHold = 0;

    zela::CaptureFifo capture;
    std::atomic<bool> capturing { false }, startRequested { false };
    std::atomic<int> alignState { (int) zela::AlignState::idle };
    std::atomic<float> alignProgress { 0.0f };
    zela::AlignmentEstimator estimator;
    zela::AlignResult publishedResult, pendingResult;
    juce::CriticalSection resultLock;
    // What an applied alignment may change, with the values it had before.
    std::array<std::pair<const char*, float>, 6> undoValues { { { zela::ParameterIds::delay, 0.0f },
                                                                 { zela::ParameterIds::polarity, 0.0f },
                                                                 { zela::ParameterIds::phase, 0.0f },
                                                                 { zela::ParameterIds::phaseFreq, 0.0f },
                                                                 { zela::ParameterIds::phaseOrder, 0.0f },
                                                                 { zela::ParameterIds::phaseQ, 0.0f } } };
    bool undoAvailable = false;

    // Each startAlign begins a new generation; a finished capture's result only applies while its
    // generation is still the latest, so a stale result never lands on a restarted listen.
    std::atomic<int> startGeneration { 0 };
    int captureGeneration = 0, pendingGeneration = 0;

    // The link. The rings are made off the audio thread, and replaced only by prepareToPlay; the
    // audio thread reaches them through the plain pointers. linkLock guards the owning pointers
    // and the source a listen was started with.
    std::atomic<int> linkGroup { 0 }, linkRole { 0 };
    std::atomic<bool> publishing { false };
    std::atomic<int> alignSource { (int) AlignSource::sidechain };
    ListenedReference listenedReference;   // message thread
    juce::String trackName;                // the host's name for this instance's track; guarded by linkLock
    std::mutex linkLock;
    std::shared_ptr<zela::TimelineRing> publishRing, ownRing;
    std::atomic<zela::TimelineRing*> publishTarget { nullptr }, ownTarget { nullptr };
    struct LinkedListen
    {
        std::shared_ptr<const zela::TimelineRing> own, reference;
        int group = 0;
        uint64_t session = 0;
    };
    LinkedListen requestedListen;   // set by startAlign, taken by the analysis thread
    LinkedListen runningListen;     // the analysis thread's own
    zela::TimelinePairing pairing;

    // A linked track's meter: while its readings are read and the group has a reference, the
    // analysis thread pairs the timeline with that reference and says so in linkMetering, and
    // the audio thread writes the timeline while the sidechain is silent.
    std::shared_ptr<zela::MeterTimeline> meterTimeline;
    std::atomic<zela::MeterTimeline*> meterTarget { nullptr };
    zela::LinkedMeter linkedMeter;
    std::atomic<bool> linkMetering { false };
    mutable std::atomic<uint32_t> meterReadAt { 0 };   // the millisecond counter at the last reading

    // ALIGN in a reference aligns its group: each track runs its own listen, started, followed,
    // cancelled and undone from here on the message thread.
    class GroupTrack : public zela::LinkTrack
    {
    public:
        explicit GroupTrack (ZelaProcessor& ownerToUse) : owner (ownerToUse) {}
        void startGroupAlign (uint64_t job) override;
        void cancelGroupAlign (uint64_t job) override;
        void undoGroupAlign (uint64_t job) override;
        Outcome getGroupAlignOutcome (uint64_t job) const override;
        float getGroupAlignProgress() const override { return owner.getAlignProgress(); }

    private:
        ZelaProcessor& owner;
    };

    struct GroupFollower : juce::Timer
    {
        explicit GroupFollower (ZelaProcessor& ownerToUse) : owner (ownerToUse) {}
        void timerCallback() override { owner.followGroupAlign(); }
        ZelaProcessor& owner;
    };

    GroupTrack groupTrack { *this };
    GroupFollower groupFollower { *this };
    uint64_t groupJob = 0;               // a reference's running or last group alignment
    std::vector<uint64_t> groupJobTracks;
    GroupOutcome groupOutcome;
    bool groupUndoAvailable = false;
    uint64_t memberOfGroupJob = 0;       // a track's: the group alignment its listen belongs to

    std::unique_ptr<ZelaEmbed> reaperView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelaProcessor)
};
