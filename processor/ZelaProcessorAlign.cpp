// The align job: the message thread's operations, the analysis thread's loop and the hand-over
// of a finished estimate back to the message thread.

#include "ZelaProcessor.h"

namespace
{
    constexpr int drainIntervalMs = 5;

    bool isUsable (const zela::AlignResult& result) { return result.found && result.quality > 0; }
}

//==============================================================================
void ZelaProcessor::startAlign()
{
    if (getAlignState() == zela::AlignState::listening)
        return;

    if (isLinkReference())
    {
        startGroupAlign();
        return;
    }

    memberOfGroupJob = 0;   // started here, not by the group's reference

    if (! chooseAlignSource())
    {
        {
            const juce::ScopedLock lock (resultLock);
            publishedResult = {};
            publishedResult.reason = zela::NoMatchReason::noReference;
        }
        alignState.store ((int) zela::AlignState::noClearMatch);
        return;
    }

    startGeneration.fetch_add (1);
    alignProgress.store (0.0f);
    alignState.store ((int) zela::AlignState::listening);
    startRequested.store (true);
    notify();
}

void ZelaProcessor::cancelAlign()
{
    cancelGroupAlign();
    abandonListen();
}

void ZelaProcessor::abandonListen()
{
    capturing.store (false);
    startRequested.store (false);

    int expected = (int) zela::AlignState::listening;
    alignState.compare_exchange_strong (expected, (int) zela::AlignState::idle);
}

void ZelaProcessor::undoAlign()
{
    if (isLinkReference())
    {
        undoGroupAlign();
        return;
    }

    if (! undoAvailable)
        return;

    for (const auto& [id, value] : undoValues)
        setParameterFromPlain (id, value);

    undoAvailable = false;
    alignState.store ((int) zela::AlignState::idle);
}

//==============================================================================
void ZelaProcessor::run()
{
    // Grown on the first drains of the first capture, then reused for the thread's whole life.
    std::vector<float> track, reference;

    while (! threadShouldExit())
    {
        if (startRequested.exchange (false))
            beginCapture();

        if (capturing.load())
            drainCapture (track, reference);

        const int meterWaitMs = followLinkMeter();
        wait (capturing.load() ? drainIntervalMs : meterWaitMs);
    }
}

void ZelaProcessor::beginCapture()
{
    capturing.store (false);
    captureGeneration = startGeneration.load();
    capture.discardAll();
    estimator.reset (getBand());   // the band stays fixed for the whole capture

    {
        const std::lock_guard<std::mutex> hold (linkLock);
        runningListen = requestedListen;
    }

    if (runningListen.reference != nullptr)
        pairing.begin (runningListen.own, runningListen.reference);
    else
        pairing.end();

    capturing.store (true);
}

void ZelaProcessor::drainCapture (std::vector<float>& track, std::vector<float>& reference)
{
    const bool linked = runningListen.reference != nullptr;

    if (linked && zela::LinkRegistry::shared().getSession (runningListen.group) != runningListen.session)
    {
        // The reference left (or changed its rate): nothing from half a listen is applied.
        zela::AlignResult nothing;
        nothing.reason = zela::NoMatchReason::referenceLeft;
        finishCapture (nothing);
        return;
    }

    const int available = linked ? drainLinkedCapture (track, reference)
                                 : capture.drainInto (track, reference);

    // The estimator decides frame by frame when it has heard enough (and ignores anything after
    // that), so the result does not depend on the host's block size or on the drains' timing.
    if (available > 0)
    {
        estimator.push (track.data(), reference.data(), available);
        alignProgress.store ((float) estimator.progress());
    }

    // A linked listen also ends after fifteen seconds of its own track, paired or not (stopped,
    // without a position, or never heard by the reference), as a routed one does.
    const bool linkedTimeUp = linked && pairing.getTrackSamplesOffered() >= (int64_t) (getWorkingSampleRate() * 15.0);

    if (estimator.hasFinished() || linkedTimeUp)
        finishCapture();
}

int ZelaProcessor::drainLinkedCapture (std::vector<float>& track, std::vector<float>& reference)
{
    capture.discardAll();   // nothing is routed for this listen
    return pairing.pull (track, reference);
}

void ZelaProcessor::finishCapture (std::optional<zela::AlignResult> result)
{
    capturing.store (false);
    pairing.end();
    runningListen = {};

    if (getAlignState() != zela::AlignState::listening || startRequested.load())
        return;   // cancelled or restarted meanwhile

    {
        const juce::ScopedLock lock (resultLock);
        pendingResult = result ? *result : estimator.estimateWithPhase();
        pendingGeneration = captureGeneration;
    }

    triggerAsyncUpdate();
}

//==============================================================================
void ZelaProcessor::handleAsyncUpdate()
{
    if (getAlignState() != zela::AlignState::listening)
        return;

    {
        const juce::ScopedLock lock (resultLock);

        if (pendingGeneration != startGeneration.load())
            return;   // a result of a listen that was cancelled and started again

        publishedResult = pendingResult;
    }

    if (! isUsable (publishedResult))
    {
        alignState.store ((int) zela::AlignState::noClearMatch);
        return;
    }

    for (auto& [id, value] : undoValues)
        value = parameters.getRawParameterValue (id)->load();

    undoAvailable = true;

    const double delayMs = publishedResult.delaySamples * 1000.0 / getWorkingSampleRate();
    setParameterFromPlain (zela::ParameterIds::delay, (float) delayMs);
    setParameterFromPlain (zela::ParameterIds::polarity, publishedResult.inverted ? 1.0f : 0.0f);
    if (publishedResult.phase.on || isOn (phaseValue))   // a stage that stays off is not touched
        setParameterFromPlain (zela::ParameterIds::phase, publishedResult.phase.on ? 1.0f : 0.0f);

    if (publishedResult.phase.on)
    {
        setParameterFromPlain (zela::ParameterIds::phaseFreq, (float) publishedResult.phase.frequency);
        setParameterFromPlain (zela::ParameterIds::phaseOrder, publishedResult.phase.order == 2 ? 1.0f : 0.0f);
        setParameterFromPlain (zela::ParameterIds::phaseQ, (float) publishedResult.phase.q);
    }

    alignProgress.store (1.0f);
    alignState.store ((int) zela::AlignState::applied);
}
