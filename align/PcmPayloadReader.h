#pragma once

#include "PcmLayout.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace zela::align
{

/**
    Reads the samples of a WAV or AIFF file from its layout, whatever their encoding: used for the
    64-bit float files, which JUCE's WAV and AIFF readers do not decode.
*/
class PcmPayloadReader : public juce::AudioFormatReader
{
public:
    PcmPayloadReader (juce::InputStream* sourceToOwn, const PcmLayout& layout, const juce::String& formatName);

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    PcmLayout layout;
    juce::HeapBlock<std::uint8_t> frameBytes;
};

} // namespace zela::align
