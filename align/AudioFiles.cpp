#include "AudioFiles.h"
#include "FlacDecodedLength.h"
#include "PcmPayloadReader.h"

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

juce::AudioFormat* audioFormatNamed (const juce::String& name)
{
    auto& formats = audioFormats();

    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
        if (formats.getKnownFormat (i)->getFormatName() == name)
            return formats.getKnownFormat (i);

    return nullptr;
}

namespace
{

    /** The sample frames the file's bytes really carry, never more than the header claims. A
        memory map of the claimed data is clipped to the file's end, which gives the exact count
        for WAV and AIFF; other uncompressed data (or a file that cannot be mapped) is bounded by
        the file's size. FLAC's frames are counted by decoding them. */
    juce::int64 readableLength (const juce::AudioFormatReader& reader, const juce::File& file)
    {
        auto* format = audioFormatNamed (reader.getFormatName());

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
        if (auto* format = audioFormatNamed (reader.getFormatName()); format != nullptr && ! format->isCompressed()
              && reader.bitsPerSample != 8 && reader.bitsPerSample != 16 && reader.bitsPerSample != 24 && reader.bitsPerSample != 32
              && ! (reader.bitsPerSample == 64 && reader.usesFloatingPointData))
            return "samples of " + juce::String (reader.bitsPerSample) + " bits (accepted: 8, 16, 24 or 32, and 64-bit float)";

        if (! (reader.sampleRate >= minAudioSampleRate && reader.sampleRate <= maxAudioSampleRate))
            return "a sample rate of " + juce::String (reader.sampleRate) + " Hz (accepted: "
                 + juce::String (minAudioSampleRate) + " to " + juce::String (maxAudioSampleRate) + " Hz)";

        return {};
    }
} // namespace

namespace
{
    /** JUCE's reader for the file's content; JUCE's WAV and AIFF readers do not decode 64-bit
        float samples, so those are read from their layout. */
    std::unique_ptr<juce::AudioFormatReader> readerByContent (const juce::File& file)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (audioFormats().createReaderFor (file.createInputStream()));

        if (reader != nullptr && reader->bitsPerSample != 64)
            return reader;

        auto stream = file.createInputStream();
        const auto layout = stream != nullptr ? readPcmLayout (*stream) : std::nullopt;

        if (! layout || ! layout->encoding.isFloat || layout->encoding.bytes != 8)
            return reader;

        return std::make_unique<PcmPayloadReader> (stream.release(), *layout, layout->bigEndianFields ? "AIFF file" : "WAV file");
    }

    std::unique_ptr<juce::AudioFormatReader> openAudioCut (const juce::File& file, const juce::String& shownName,
                                                           juce::String& error, bool& cut)
    {
        if (! file.existsAsFile())
        {
            error = "cannot read '" + shownName + (file.isDirectory() ? "': is a folder, not an audio file" : "': no such file");
            return nullptr;
        }

        auto reader = readerByContent (file);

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

        const auto readable = readableLength (*reader, file);
        cut = readable != reader->lengthInSamples;
        reader->lengthInSamples = readable;
        return reader;
    }
} // namespace

std::unique_ptr<juce::AudioFormatReader> openAudio (const juce::File& file, const juce::String& shownName, juce::String& error)
{
    bool cut = false;
    return openAudioCut (file, shownName, error, cut);
}

std::optional<AudioInput> openAudioInput (const std::string& path, const juce::String& shownName, juce::String& error)
{
    AudioInput input;
    juce::String reason;
    input.file = OpenedFile::open (path, reason);

    if (input.file == nullptr)
    {
        error = "cannot read '" + shownName + "': " + reason;
        return std::nullopt;
    }

    bool cut = false;
    input.reader = openAudioCut (input.file->viaDescriptor(), shownName, error, cut);

    if (input.reader == nullptr)
        return std::nullopt;

    if (auto stream = input.file->viaDescriptor().createInputStream(); stream != nullptr && input.reader->getFormatName() != "FLAC file")
        input.layout = readPcmLayout (*stream);

    input.statesWhatItHolds = ! cut && (! input.layout || input.layout->statesWhatItHolds());
    return input;
}

void forEachMonoBlock (juce::AudioFormatReader& reader, juce::int64 start, juce::int64 end,
                       const std::function<bool (const float*, int)>& blockDone)
{
    end = std::min (end, reader.lengthInSamples);
    const int channels = (int) reader.numChannels;
    constexpr int blockSize = 65536;
    juce::AudioBuffer<float> block (channels, blockSize);
    std::vector<float> mono ((size_t) blockSize);

    for (auto first = std::max<juce::int64> (start, 0); first < end; first += blockSize)
    {
        const int count = (int) std::min<juce::int64> (blockSize, end - first);
        reader.read (&block, 0, count, first, true, true);

        for (int i = 0; i < count; ++i)
        {
            float sum = 0.0f;

            for (int c = 0; c < channels; ++c)
                sum += block.getSample (c, i);

            mono[(size_t) i] = sum / (float) channels;
        }

        if (! blockDone (mono.data(), count))
            return;
    }
}

std::vector<float> readMono (juce::AudioFormatReader& reader, juce::int64 maxSamples, juce::int64 start)
{
    std::vector<float> mono;

    forEachMonoBlock (reader, start, start + std::max<juce::int64> (maxSamples, 0), [&mono] (const float* block, int count)
    {
        mono.insert (mono.end(), block, block + count);
        return true;
    });

    return mono;
}

} // namespace zela::align
