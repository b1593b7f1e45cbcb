#include "ZelaProcessor.h"

#include "SampleBlocks.h"
#include "ZelaEditor.h"
#include "ZelaEmbed.h"

namespace
{
    // The track and reference mono signals are delayed in place by their alignment lines once the
    // capture has them, and become the dry-aligned and reference-aligned signals of the meter.
    enum ScratchChannel { trackMono, referenceMono, correctedMono, numScratchChannels };

    bool isMonoOrStereo (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    }

    /** Writes the average of the given channels into destination; silence when there are none. */
    void mixToMono (const juce::AudioBuffer<float>& source, int numChannels, int start, int length, float* destination)
    {
        if (numChannels == 0)
        {
            juce::FloatVectorOperations::clear (destination, length);
            return;
        }

        if (numChannels == 2)
        {
            zela::blocks::average (source.getReadPointer (0, start), source.getReadPointer (1, start), destination, length);
            return;
        }

        juce::FloatVectorOperations::copy (destination, source.getReadPointer (0, start), length);
        for (int ch = 1; ch < numChannels; ++ch)
            juce::FloatVectorOperations::add (destination, source.getReadPointer (ch, start), length);
        if (numChannels > 1)
            juce::FloatVectorOperations::multiply (destination, 1.0f / (float) numChannels, length);
    }
}

//==============================================================================
ZelaProcessor::ZelaProcessor()
    : AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                       .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                       .withInput ("Reference", juce::AudioChannelSet::stereo(), true)),
      Thread ("ZELA ALINEAR"),
      parameters (*this, nullptr, zela::stateType, zela::createParameterLayout()),
      delayValue (parameters.getRawParameterValue (zela::ParameterIds::delay)),
      polarityValue (parameters.getRawParameterValue (zela::ParameterIds::polarity)),
      originalValue (parameters.getRawParameterValue (zela::ParameterIds::original)),
      phaseValue (parameters.getRawParameterValue (zela::ParameterIds::phase)),
      phaseFreqValue (parameters.getRawParameterValue (zela::ParameterIds::phaseFreq)),
      phaseOrderValue (parameters.getRawParameterValue (zela::ParameterIds::phaseOrder)),
      phaseQValue (parameters.getRawParameterValue (zela::ParameterIds::phaseQ))
{
}

ZelaProcessor::~ZelaProcessor()
{
    zela::LinkRegistry::shared().leave (this);
    groupFollower.stopTimer();
    cancelPendingUpdate();
    stopThread (2000);
    reaperView.reset();
}

//==============================================================================
bool ZelaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainIn = layouts.getMainInputChannelSet();

    if (mainIn != layouts.getMainOutputChannelSet() || ! isMonoOrStereo (mainIn))
        return false;

    if (layouts.inputBuses.size() < 2)
        return true;

    const auto& sidechain = layouts.inputBuses.getReference (1);
    return sidechain.isDisabled() || isMonoOrStereo (sidechain);
}

void ZelaProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    stopThread (2000);
    abandonListen();   // a running alignment is abandoned without a result

    workingSampleRate.store (sampleRate);
    blockSize = std::max (1, maximumExpectedSamplesPerBlock);

    mainDelay.prepare (sampleRate, std::max (1, getMainBusNumInputChannels()));
    phaseStage.prepare (sampleRate, std::min (2, std::max (1, getMainBusNumInputChannels())));

    if (isOn (originalValue))
    {
        mainDelay.setImmediately (0.0, false);
        phaseStage.setImmediately ({});
    }
    else
    {
        mainDelay.setImmediately (delayValue->load() * sampleRate / 1000.0, isOn (polarityValue));
        phaseStage.setImmediately (phaseSetting());
    }

    referenceDelay.prepare (sampleRate, 1);
    dryDelay.prepare (sampleRate, 1);
    meter.prepare (sampleRate);
    linkedMeter.prepare (sampleRate);

    scratch.setSize (numScratchChannels, blockSize, false, false, true);

    referenceHold = 0;
    referencePresent.store (false);

    capture.prepare ((int) (sampleRate * 4.0));
    prepareLinkRings (sampleRate);
    estimator.prepare (sampleRate);

    if (mainDelay.getBaseLatency() != getLatencySamples())
        setLatencySamples (mainDelay.getBaseLatency());

    startThread();
}

void ZelaProcessor::reset()
{
    mainDelay.clear();
    phaseStage.clear();
    referenceDelay.clear();
    dryDelay.clear();
    meter.clear();
}

//==============================================================================
void ZelaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, false);
}

// While the host bypasses the plug-in, the track still passes through the delay stage set to
// zero (and the phase stage set off), so its timing stays matched to the reported latency and
// the switch is crossfaded.
void ZelaProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, true);
}

zela::PhaseSetting ZelaProcessor::phaseSetting() const noexcept
{
    zela::PhaseSetting setting;
    setting.on = isOn (phaseValue);
    setting.frequency = phaseFreqValue->load();
    setting.order = phaseOrderValue->load() > 0.5f ? 2 : 1;
    setting.q = phaseQValue->load();
    return setting;
}

void ZelaProcessor::applyParameterTarget (bool bypassed) noexcept
{
    if (bypassed || isOn (originalValue) || isLinkReference())
    {
        mainDelay.setTarget (0.0, false);
        phaseStage.setTarget ({});
    }
    else
    {
        mainDelay.setTarget (delayValue->load() * workingSampleRate.load() / 1000.0, isOn (polarityValue));
        phaseStage.setTarget (phaseSetting());
    }
}

void ZelaProcessor::process (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    if (scratch.getNumSamples() == 0)   // called before prepareToPlay: nothing is sized yet
    {
        buffer.clear();
        return;
    }

    const int numBufferChannels = buffer.getNumChannels();
    const int n = std::min (getMainBusNumInputChannels(), numBufferChannels);

    for (int ch = std::max (0, n); ch < std::min (getTotalNumOutputChannels(), numBufferChannels); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    if (n <= 0)
        return;

    juce::AudioBuffer<float> main (buffer.getArrayOfWritePointers(), n, buffer.getNumSamples());
    juce::AudioBuffer<float> sidechain (buffer.getArrayOfWritePointers(), 0, buffer.getNumSamples());

    if (auto* bus = getBus (true, 1); bus != nullptr && bus->isEnabled())
    {
        const int first = bus->getChannelIndexInProcessBlockBuffer (0);
        const int c = std::min (bus->getNumberOfChannels(), numBufferChannels - first);
        if (c > 0)
            sidechain.setDataToReferTo (buffer.getArrayOfWritePointers() + first, c, buffer.getNumSamples());
    }

    applyParameterTarget (bypassed);
    const bool addReference = listenSum.load() && ! bypassed && sidechain.getNumChannels() > 0;
    const bool captureInput = capturing.load() && ! bypassed;
    const auto links = linkTargets (captureInput);

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        processSubBlock (main, sidechain, start, std::min (blockSize, buffer.getNumSamples() - start),
                         addReference, captureInput, links);

    referencePresent.store (sidechain.getNumChannels() > 0 && referenceHold > 0);
}

void ZelaProcessor::processSubBlock (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& sidechain,
                                     int start, int length, bool addReference, bool captureInput,
                                     const LinkTargets& links) noexcept
{
    const int n = main.getNumChannels();
    auto* track = scratch.getWritePointer (trackMono);
    auto* reference = scratch.getWritePointer (referenceMono);
    auto* corrected = scratch.getWritePointer (correctedMono);

    mixToMono (main, n, start, length, track);
    mixToMono (sidechain, sidechain.getNumChannels(), start, length, reference);

    const float referencePeak = zela::blocks::finitePeak (reference, length);

    const auto position = links.position ? std::optional<int64_t> (*links.position + start) : std::nullopt;

    if (links.publish != nullptr)
        links.publish->write (track, length, position);

    if (links.capture != nullptr)
        links.capture->write (track, length, position);
    else if (captureInput)
        capture.push (track, reference, length);

    auto* dry = track;
    auto* referenceLate = reference;
    dryDelay.process (&dry, 1, length);
    referenceDelay.process (&referenceLate, 1, length);

    std::array<float*, 2> mainChannels {};
    for (int ch = 0; ch < std::min (n, 2); ++ch)
        mainChannels[(size_t) ch] = main.getWritePointer (ch, start);
    mainDelay.process (mainChannels.data(), std::min (n, 2), length);
    phaseStage.process (mainChannels.data(), std::min (n, 2), length);

    mixToMono (main, n, start, length, corrected);
    meter.process (corrected, dry, referenceLate, length);

    // The meter's signals leave their delay lines one base latency after they came in: stamped
    // with the position they were played at, they meet the group reference's published input.
    if (links.meter != nullptr)
        links.meter->write (corrected, dry, length,
                            position ? std::optional<int64_t> (*position - mainDelay.getBaseLatency()) : std::nullopt);

    if (referencePeak > 0.001f)
        referenceHold = (int) (workingSampleRate.load() * 2.0);
    else
        referenceHold = std::max (0, referenceHold - length);

    if (addReference)
        for (int ch = 0; ch < n; ++ch)
            juce::FloatVectorOperations::add (main.getWritePointer (ch, start), referenceLate, length);
}

//==============================================================================
void ZelaProcessor::setEditorSize (int width, int height) noexcept
{
    editorWidth.store (width);
    editorHeight.store (height);
}

void ZelaProcessor::setParameterFromPlain (const juce::String& parameterId, float plainValue)
{
    auto* parameter = parameters.getParameter (parameterId);

    if (parameter == nullptr || ! std::isfinite (plainValue))
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    parameter->endChangeGesture();
}

//==============================================================================
juce::VST3ClientExtensions* ZelaProcessor::getVST3ClientExtensions()
{
    if (reaperView == nullptr)
        reaperView = std::make_unique<ZelaEmbed> (*this);

    return reaperView.get();
}

int32_t ZelaProcessor::queryIEditController (const Steinberg::TUID interfaceId, void** object)
{
    return getVST3ClientExtensions()->queryIEditController (interfaceId, object);
}

int32_t ZelaProcessor::queryIAudioProcessor (const Steinberg::TUID interfaceId, void** object)
{
    return getVST3ClientExtensions()->queryIAudioProcessor (interfaceId, object);
}

void ZelaProcessor::setIComponentHandler (Steinberg::FUnknown* handler)
{
    getVST3ClientExtensions()->setIComponentHandler (handler);
}

void ZelaProcessor::setIHostApplication (Steinberg::FUnknown* host)
{
    getVST3ClientExtensions()->setIHostApplication (host);
}

juce::AudioProcessorEditor* ZelaProcessor::createEditor()
{
    return new ZelaEditor (*this);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZelaProcessor();
}
