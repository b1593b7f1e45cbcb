#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "CorrelationMeter.h"
#include "DelayLine.h"
#include "ParameterLayout.h"

class ZelaEmbed;

/**
    The plug-in's audio processor: the track on the main bus is delayed by a fractional number of
    samples and polarity-corrected against the reference on the sidechain, behind a fixed base
    latency that the host compensates.

    The user interface talks to it only through the public operations below, all called on the
    message thread; the audio callback reads everything it shares with them through atomics.

    It is also its own VST3 client extensions: the VST3 wrapper asks the processor for them,
    and the processor hands every request to its REAPER panel view.
*/
class ZelaProcessor : public juce::AudioProcessor,
                      public juce::VST3ClientExtensions
{
public:
    ZelaProcessor();
    ~ZelaProcessor() override;

    //==============================================================================
    using AudioProcessor::processBlock;
    using AudioProcessor::processBlockBypassed;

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

    //==============================================================================
    double getWorkingSampleRate() const noexcept      { return workingSampleRate.load(); }

    int getBand() const noexcept                      { return band.load(); }
    void setBand (int newBand) noexcept               { band.store (juce::jlimit (0, 2, newBand)); }
    bool getListenSum() const noexcept                { return listenSum.load(); }
    void setListenSum (bool shouldListen) noexcept    { listenSum.store (shouldListen); }
    bool isReferencePresent() const noexcept          { return referencePresent.load(); }

    float getCorrelation() const noexcept             { return meter.getCorrelation(); }
    float getSumGainDb() const noexcept               { return meter.getSumGainDb(); }
    bool hasMeterReading() const noexcept             { return meter.hasReading(); }

    /** The remembered editor size; 0 x 0 when unknown. */
    std::pair<int, int> getEditorSize() const noexcept { return { editorWidth.load(), editorHeight.load() }; }
    void setEditorSize (int width, int height) noexcept;

    /** Sets one parameter from its plain value inside one host change gesture. Unknown IDs and
        non-finite values are ignored; the parameter clamps to its legal range. */
    void setParameterFromPlain (const juce::String& parameterId, float plainValue);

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
    void processSubBlock (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& sidechain,
                          int start, int length, bool addReference) noexcept;
    void applyParameterTarget (bool bypassed) noexcept;
    bool isOn (const std::atomic<float>* raw) const noexcept { return raw->load() > 0.5f; }

    std::atomic<float>* const delayValue;
    std::atomic<float>* const polarityValue;
    std::atomic<float>* const originalValue;

    std::atomic<double> workingSampleRate { 48000.0 };
    int blockSize = 512;
    zela::DelayLine mainDelay, referenceDelay, dryDelay;
    zela::CorrelationMeter meter;
    juce::AudioBuffer<float> scratch;
    std::atomic<int> band { 0 };
    std::atomic<bool> listenSum { false };
    std::atomic<bool> referencePresent { false };
    int referenceHold = 0;
    std::unique_ptr<ZelaEmbed> reaperView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelaProcessor)
};
