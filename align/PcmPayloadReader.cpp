#include "PcmPayloadReader.h"

#include "PcmSamples.h"

namespace zela::align
{

PcmPayloadReader::PcmPayloadReader (juce::InputStream* sourceToOwn, const PcmLayout& l, const juce::String& name)
    : juce::AudioFormatReader (sourceToOwn, name), layout (l)
{
    sampleRate = layout.sampleRate;
    numChannels = (unsigned int) layout.channels;
    bitsPerSample = (unsigned int) (8 * layout.encoding.bytes);
    lengthInSamples = layout.frames;
    usesFloatingPointData = true;
}

bool PcmPayloadReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                    juce::int64 startSampleInFile, int numSamples)
{
    const int frameSize = layout.bytesPerFrame();
    constexpr int framesPerRead = 4096;
    frameBytes.allocate ((size_t) (frameSize * framesPerRead), false);

    for (int done = 0; done < numSamples;)
    {
        const int count = std::min (framesPerRead, numSamples - done);
        const auto first = startSampleInFile + done;
        const auto available = juce::jlimit<juce::int64> (0, count, layout.frames - first);
        std::memset (frameBytes.get(), 0, (size_t) (frameSize * count));

        if (available > 0 && input->setPosition (layout.payloadOffset + first * frameSize))
            input->read (frameBytes.get(), (int) available * frameSize);

        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr)
            {
                auto* out = reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer + done;

                for (int i = 0; i < count; ++i)
                    out[i] = c < layout.channels && i < available
                           ? decodeSample (frameBytes.get() + i * frameSize + c * layout.encoding.bytes, layout.encoding)
                           : 0.0f;
            }

        done += count;
    }

    return true;
}

} // namespace zela::align
