#include "AudioFiles.h"

#include <algorithm>

namespace zela::align
{

juce::AudioFormatManager& audioFormats()
{
    static juce::AudioFormatManager manager;

    if (manager.getNumKnownFormats() == 0)
        manager.registerBasicFormats();

    return manager;
}

std::unique_ptr<juce::AudioFormatReader> openAudio (const juce::File& file, const juce::String& shownName, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "cannot read '" + shownName + "': no such file";
        return nullptr;
    }

    std::unique_ptr<juce::AudioFormatReader> reader (audioFormats().createReaderFor (file));

    if (reader == nullptr || reader->numChannels < 1 || reader->sampleRate <= 0.0)
    {
        error = "cannot read '" + shownName + "': not a WAV, AIFF or FLAC file the aligner can decode";
        return nullptr;
    }

    return reader;
}

std::vector<float> readMono (juce::AudioFormatReader& reader, juce::int64 maxSamples)
{
    const auto total = std::min (reader.lengthInSamples, maxSamples);
    const int channels = (int) reader.numChannels;
    constexpr int blockSize = 65536;
    juce::AudioBuffer<float> block (channels, blockSize);
    std::vector<float> mono ((size_t) std::max<juce::int64> (total, 0));

    for (juce::int64 start = 0; start < total; start += blockSize)
    {
        const int count = (int) std::min<juce::int64> (blockSize, total - start);
        reader.read (&block, 0, count, start, true, true);

        for (int i = 0; i < count; ++i)
        {
            float sum = 0.0f;

            for (int c = 0; c < channels; ++c)
                sum += block.getSample (c, i);

            mono[(size_t) (start + i)] = sum / (float) channels;
        }
    }

    return mono;
}

} // namespace zela::align
