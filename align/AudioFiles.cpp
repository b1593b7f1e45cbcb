#include "AudioFiles.h"
#include "FlacDecodedLength.h"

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

namespace
{
    juce::AudioFormat* formatNamed (const juce::String& name)
    {
        auto& formats = audioFormats();

        for (int i = 0; i < formats.getNumKnownFormats(); ++i)
            if (formats.getKnownFormat (i)->getFormatName() == name)
                return formats.getKnownFormat (i);

        return nullptr;
    }

    /** The sample frames the file's bytes really carry, never more than the header claims. A
        memory map of the claimed data is clipped to the file's end, which gives the exact count
        for WAV and AIFF; other uncompressed data (or a file that cannot be mapped) is bounded by
        the file's size. FLAC's frames are counted by decoding them. */
    juce::int64 readableLength (const juce::AudioFormatReader& reader, const juce::File& file)
    {
        auto* format = formatNamed (reader.getFormatName());

        if (dynamic_cast<juce::FlacAudioFormat*> (format) != nullptr)
            return std::min (reader.lengthInSamples, flacDecodedLength (file));

        if (format == nullptr || format->isCompressed())
            return reader.lengthInSamples;

        if (std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped { format->createMemoryMappedReader (file) };
            mapped != nullptr && mapped->mapEntireFile())
            return std::min (mapped->getMappedSection().getEnd(), reader.lengthInSamples);

        const auto bytesPerFrame = (juce::int64) reader.numChannels * std::max (1, (int) reader.bitsPerSample / 8);
        return std::min (reader.lengthInSamples, file.getSize() / bytesPerFrame);
    }

    juce::String checkLayout (const juce::AudioFormatReader& reader)
    {
        if (reader.numChannels > maxAudioChannels)
            return "more than " + juce::String (maxAudioChannels) + " channels";

        // JUCE reads uncompressed samples of these sizes only, and sizes its frames from them: a
        // frame of 0 bytes divides by zero.
        if (auto* format = formatNamed (reader.getFormatName()); format != nullptr && ! format->isCompressed()
              && reader.bitsPerSample != 8 && reader.bitsPerSample != 16 && reader.bitsPerSample != 24 && reader.bitsPerSample != 32)
            return "samples of " + juce::String (reader.bitsPerSample) + " bits (accepted: 8, 16, 24 or 32)";

        if (! (reader.sampleRate >= minAudioSampleRate && reader.sampleRate <= maxAudioSampleRate))
            return "a sample rate of " + juce::String (reader.sampleRate) + " Hz (accepted: "
                 + juce::String (minAudioSampleRate) + " to " + juce::String (maxAudioSampleRate) + " Hz)";

        return {};
    }
} // namespace

std::unique_ptr<juce::AudioFormatReader> openAudio (const juce::File& file, const juce::String& shownName, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "cannot read '" + shownName + "': no such file";
        return nullptr;
    }

    std::unique_ptr<juce::AudioFormatReader> reader (audioFormats().createReaderFor (file));

    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples < 0)
    {
        error = "cannot read '" + shownName + "': not a WAV, AIFF or FLAC file the aligner can decode";
        return nullptr;
    }

    if (const auto refused = checkLayout (*reader); refused.isNotEmpty())
    {
        error = "cannot read '" + shownName + "': " + refused;
        return nullptr;
    }

    reader->lengthInSamples = readableLength (*reader, file);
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
