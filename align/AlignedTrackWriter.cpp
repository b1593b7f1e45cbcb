#include "AlignedTrackWriter.h"

#include "CopiedHeader.h"
#include "DelayLine.h"
#include "PcmSamples.h"
#include "PhaseStage.h"
#include "ResultText.h"
#include "TemporaryOutput.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace zela::align
{
namespace
{
    constexpr int framesPerBlock = 65536;

    /** Anything the delay stage's interpolation pushed past the float range becomes silence, as
        the stage treats a non-finite input sample. */
    void silenceNonFinite (juce::AudioBuffer<float>& block)
    {
        for (int c = 0; c < block.getNumChannels(); ++c)
        {
            auto* samples = block.getWritePointer (c);

            for (int i = 0; i < block.getNumSamples(); ++i)
                if (! std::isfinite (samples[i]))
                    samples[i] = 0.0f;
        }
    }

    /** Copies count bytes from the input at `from` to the output. */
    bool copyBytes (juce::InputStream& in, juce::int64 from, juce::int64 count, juce::OutputStream& out)
    {
        return in.setPosition (from) && out.writeFromInputStream (in, count) == count;
    }

    /** Passes everything to a stream it does not own, for a JUCE writer that deletes its stream. */
    class ForwardingOutputStream : public juce::OutputStream
    {
    public:
        explicit ForwardingOutputStream (juce::OutputStream& s) : target (s) {}
        void flush() override                                 { target.flush(); }
        bool setPosition (juce::int64 position) override      { return target.setPosition (position); }
        juce::int64 getPosition() override                    { return target.getPosition(); }
        bool write (const void* data, size_t bytes) override  { return target.write (data, bytes); }

    private:
        juce::OutputStream& target;
    };

    /** The delay a copy is written with: one within a thousandth of a sample of a whole number is
        that number. An estimate of a whole-sample move on real files lands a hair off it
        (-7.0000019 for a file moved by exactly 7), which would send every sample through the
        interpolating delay and change most of them by a few steps. A thousandth of a sample is a
        phase error of at most 0.18 degrees at any rate's Nyquist frequency (0.15 degrees at 20 kHz
        at 48 kHz), far below anything audible, so the stored samples are moved as they are. */
    double writtenDelay (double estimated) noexcept
    {
        constexpr double wholeWithin = 0.001;
        const double whole = std::round (estimated);
        return std::abs (estimated - whole) <= wholeWithin ? whole : estimated;
    }

    /** JUCE's WAV writer stores every 32-bit sample as a float: 32-bit integers would come out as noise. */
    bool storesIntegersAsFloats (const juce::AudioFormat& format, const juce::AudioFormatReader& reader)
    {
        return dynamic_cast<const juce::WavAudioFormat*> (&format) != nullptr && reader.bitsPerSample == 32 && ! reader.usesFloatingPointData;
    }

    /** Negates a left-justified integer sample; the most negative one becomes the most positive. */
    int negatedInteger (int sample) noexcept
    {
        return sample == INT_MIN ? INT_MAX : -sample;
    }
} // namespace

AlignedTrackWriter::AlignedTrackWriter (AudioInput& input, const AlignResult& result)
    : source (input)
{
    if (isUsable (result))
    {
        delaySamples = writtenDelay (result.delaySamples);
        inverted = result.inverted;
        phase = result.phase;
    }
}

bool AlignedTrackWriter::isWholeSampleMove() const noexcept
{
    return ! phase.on && delaySamples == std::round (delaySamples);
}

bool AlignedTrackWriter::isUnchanged() const noexcept
{
    return isWholeSampleMove() && std::lround (delaySamples) == 0 && ! inverted;
}

bool AlignedTrackWriter::writeTo (const std::string& destination, juce::String& error)
{
    auto output = TemporaryOutput::create (destination, error);

    if (output == nullptr)
        return false;

    bool written = false;

    if (isUnchanged() && source.statesWhatItHolds)
        written = copyFile (output->stream());
    else if (source.layout)
        written = rewritePayload (output->stream());
    else
        written = writeThroughJuce (output->stream());

    if (! written)
    {
        // The temporary file goes with `output`; the destination is left as it was.
        error = failure.isNotEmpty() ? failure : output->writeFailure();

        if (error.isEmpty())
            error = "reading the track failed part way";

        return false;
    }

    return output->replaceDestination (error);
}

bool AlignedTrackWriter::copyFile (juce::OutputStream& out)
{
    auto in = source.file->viaDescriptor().createInputStream();
    return in != nullptr && copyBytes (*in, 0, in->getTotalLength(), out);
}

bool AlignedTrackWriter::rewritePayload (juce::OutputStream& out)
{
    const auto& layout = *source.layout;
    auto in = source.file->viaDescriptor().createInputStream();
    const auto header = in != nullptr ? copiedHeader (*in, layout) : std::nullopt;

    if (! header || ! out.write (header->getData(), header->getSize())
        || ! (isWholeSampleMove() ? writeWholeSampleMove (out) : writeThroughTheStages (out)))
        return false;

    if (layout.statesWhatItHolds())
        return copyBytes (*in, layout.payloadOffset + layout.payloadBytes(), layout.fileSize - layout.payloadOffset - layout.payloadBytes(), out);

    // A corrected file ends with its samples: the container's size follows.
    if ((layout.payloadBytes() & 1) != 0 && ! out.writeByte (0))
        return false;

    juce::uint8 sizeBytes[4];
    const auto size = (juce::uint32) std::min<juce::int64> (out.getPosition() - 8, 0xffffffff);
    storeSize (sizeBytes, size, layout.bigEndianFields);

    return out.setPosition (4) && out.write (sizeBytes, 4);
}

bool AlignedTrackWriter::writeWholeSampleMove (juce::OutputStream& out)
{
    const auto& layout = *source.layout;
    const auto shift = (juce::int64) std::lround (delaySamples);
    const int frameSize = layout.bytesPerFrame();
    auto in = source.file->viaDescriptor().createInputStream();
    juce::HeapBlock<std::uint8_t> block ((size_t) frameSize * framesPerBlock);

    if (in == nullptr)
        return false;

    for (juce::int64 first = 0; first < layout.frames; first += framesPerBlock)
    {
        const int count = (int) std::min<juce::int64> (framesPerBlock, layout.frames - first);

        // Output frame i holds input frame i - shift, or silence where there is none.
        const auto from = std::clamp<juce::int64> (first - shift, 0, layout.frames);
        const auto to = std::clamp<juce::int64> (first + count - shift, 0, layout.frames);
        const auto leading = (int) std::clamp<juce::int64> (from - (first - shift), 0, count);

        for (int i = 0; i < count * layout.channels; ++i)
            storeSilence (block + (size_t) i * (size_t) layout.encoding.bytes, layout.encoding);

        if (to > from && ! (in->setPosition (layout.payloadOffset + from * frameSize)
                            && in->read (block + (size_t) leading * (size_t) frameSize, (int) ((to - from) * frameSize)) == (int) ((to - from) * frameSize)))
            return false;

        if (inverted)
            for (int i = 0; i < count * layout.channels; ++i)
                negateSample (block + (size_t) i * (size_t) layout.encoding.bytes, layout.encoding);

        if (! out.write (block, (size_t) count * (size_t) frameSize))
            return false;
    }

    return true;
}

bool AlignedTrackWriter::writeThroughTheStages (juce::OutputStream& out)
{
    const auto& layout = *source.layout;
    const int frameSize = layout.bytesPerFrame();
    juce::HeapBlock<std::uint8_t> stored ((size_t) frameSize * framesPerBlock);

    return processThroughTheStages ([&] (const juce::AudioBuffer<float>& block, int start, int count)
    {
        encodeFrames (block.getArrayOfReadPointers(), layout.channels, start, count, stored, layout.encoding);
        return out.write (stored, (size_t) count * (size_t) frameSize);
    });
}

bool AlignedTrackWriter::writeThroughJuce (juce::OutputStream& out)
{
    auto& reader = *source.reader;
    auto* format = audioFormatNamed (reader.getFormatName());

    if (format != nullptr && storesIntegersAsFloats (*format, reader))
    {
        failure = "a WAV file of 32-bit integer samples in this header (RF64, say) cannot be written: a new header would store them as floats";
        return false;
    }

    auto forwarding = std::make_unique<ForwardingOutputStream> (out);
    std::unique_ptr<juce::AudioFormatWriter> writer (format == nullptr ? nullptr
        : format->createWriterFor (forwarding.get(), reader.sampleRate, reader.numChannels, (int) reader.bitsPerSample, reader.metadataValues, 0));

    if (writer == nullptr)
    {
        failure = reader.getFormatName() + " of " + juce::String (reader.bitsPerSample) + "-bit samples cannot be written";
        return false;
    }

    forwarding.release();   // the writer owns it now

    const bool written = isWholeSampleMove() && ! reader.usesFloatingPointData
                       ? writeIntegersThroughJuce (*writer)
                       : processThroughTheStages ([&] (const juce::AudioBuffer<float>& block, int start, int count)
                         {
                             return writer->writeFromAudioSampleBuffer (block, start, count);
                         });

    writer.reset();   // completes the file's header
    return written;
}

bool AlignedTrackWriter::writeIntegersThroughJuce (juce::AudioFormatWriter& writer)
{
    auto& reader = *source.reader;
    const int channels = (int) reader.numChannels;
    const auto shift = (juce::int64) std::lround (delaySamples);
    std::vector<std::vector<int>> samples ((size_t) channels, std::vector<int> ((size_t) framesPerBlock));
    std::vector<int*> destinations;

    for (auto& channel : samples)
        destinations.push_back (channel.data());

    for (juce::int64 first = 0; first < reader.lengthInSamples; first += framesPerBlock)
    {
        const int count = (int) std::min<juce::int64> (framesPerBlock, reader.lengthInSamples - first);
        const auto from = first - shift;
        const int present = (int) std::clamp<juce::int64> (reader.lengthInSamples - from, 0, count);   // the rest lies past the end

        for (auto& channel : samples)
            std::fill (channel.begin(), channel.end(), 0);

        if (present > 0 && ! reader.read (destinations.data(), channels, from, present, false))
            return false;

        if (inverted)
            for (auto& channel : samples)
                std::transform (channel.begin(), channel.begin() + count, channel.begin(), negatedInteger);

        std::vector<const int*> sources (destinations.begin(), destinations.end());

        if (! writer.write (sources.data(), count))
            return false;
    }

    return true;
}

bool AlignedTrackWriter::processThroughTheStages (const std::function<bool (const juce::AudioBuffer<float>&, int, int)>& blockDone)
{
    auto& reader = *source.reader;
    const int channels = (int) reader.numChannels;
    std::vector<DelayLine> lines ((size_t) channels);
    std::vector<PhaseStage> phaseStages ((size_t) channels);

    for (int c = 0; c < channels; ++c)
    {
        lines[(size_t) c].prepare (reader.sampleRate, 1);
        lines[(size_t) c].setImmediately (delaySamples, inverted);
        phaseStages[(size_t) c].prepare (reader.sampleRate, 1);
        phaseStages[(size_t) c].setImmediately (phase);
    }

    // The stage delays by its base latency plus the requested delay: run past the end by the
    // latency and drop as many samples from the start.
    const int latency = lines.front().getBaseLatency();
    juce::AudioBuffer<float> block (channels, framesPerBlock);
    juce::int64 toSkip = latency, toWrite = reader.lengthInSamples;

    for (juce::int64 start = 0; toWrite > 0; start += framesPerBlock)
    {
        const int present = (int) std::clamp<juce::int64> (reader.lengthInSamples - start, 0, framesPerBlock);
        block.clear();

        if (present > 0)
            reader.read (&block, 0, present, start, true, true);

        for (int c = 0; c < channels; ++c)
        {
            auto* channel = block.getWritePointer (c);
            lines[(size_t) c].process (&channel, 1, framesPerBlock);
            phaseStages[(size_t) c].process (&channel, 1, framesPerBlock);
        }

        silenceNonFinite (block);

        const int skip = (int) std::min<juce::int64> (toSkip, framesPerBlock);
        const int count = (int) std::min<juce::int64> (framesPerBlock - skip, toWrite);

        if (count > 0 && ! blockDone (block, skip, count))
            return false;

        toSkip -= skip;
        toWrite -= count;
    }

    return true;
}

} // namespace zela::align
