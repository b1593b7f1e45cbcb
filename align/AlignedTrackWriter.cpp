#include "AlignedTrackWriter.h"

#include "AudioFiles.h"
#include "DelayLine.h"
#include "PhaseStage.h"
#include "InterruptCleanup.h"
#include "ResultText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zela::align
{
namespace
{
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
} // namespace

AlignedTrackWriter::AlignedTrackWriter (juce::AudioFormatReader& reader, const AlignResult& result)
    : source (reader)
{
    if (isUsable (result))
    {
        delaySamples = result.delaySamples;
        inverted = result.inverted;
        phase = result.phase;
    }
}

bool AlignedTrackWriter::writeTo (const juce::File& destination, juce::String& error)
{
    auto* format = audioFormats().findFormatForFileExtension (destination.getFileExtension());
    juce::TemporaryFile temporary (destination);   // removed when it goes out of scope unless renamed
    const InterruptCleanup removedIfInterrupted (temporary.getFile());
    std::unique_ptr<juce::AudioFormatWriter> writer;

    if (format != nullptr)
        if (auto stream = temporary.getFile().createOutputStream())
            if (auto* created = format->createWriterFor (stream.get(), source.sampleRate, source.numChannels,
                                                         (int) source.bitsPerSample, source.metadataValues, 0))
            {
                stream.release();   // the writer owns it now
                writer.reset (created);
            }

    if (writer == nullptr)
    {
        error = "cannot write '" + destination.getFullPathName() + "'";
        return false;
    }

    const bool copied = copyAligned (*writer);
    writer.reset();   // flushes and closes the temporary file

    if (! copied || ! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot write '" + destination.getFullPathName() + "'";
        return false;
    }

    return true;
}

bool AlignedTrackWriter::copyAligned (juce::AudioFormatWriter& writer)
{
    const int channels = (int) source.numChannels;
    std::vector<DelayLine> lines ((size_t) channels);
    std::vector<PhaseStage> phaseStages ((size_t) channels);

    for (int c = 0; c < channels; ++c)
    {
        lines[(size_t) c].prepare (source.sampleRate, 1);
        lines[(size_t) c].setImmediately (delaySamples, inverted);
        phaseStages[(size_t) c].prepare (source.sampleRate, 1);
        phaseStages[(size_t) c].setImmediately (phase);
    }

    // The stage delays by its base latency plus the requested delay: run past the end by the
    // latency and drop as many samples from the start.
    const int latency = lines.front().getBaseLatency();
    constexpr int blockSize = 65536;
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::int64 toSkip = latency, toWrite = source.lengthInSamples;

    for (juce::int64 start = 0; toWrite > 0; start += blockSize)
    {
        source.read (&block, 0, blockSize, start, true, true);   // past the end the reader gives silence

        for (int c = 0; c < channels; ++c)
        {
            auto* channel = block.getWritePointer (c);
            lines[(size_t) c].process (&channel, 1, blockSize);
            phaseStages[(size_t) c].process (&channel, 1, blockSize);
        }

        silenceNonFinite (block);

        const int skip = (int) std::min<juce::int64> (toSkip, blockSize);
        const int count = (int) std::min<juce::int64> (blockSize - skip, toWrite);

        if (count > 0 && ! writer.writeFromAudioSampleBuffer (block, skip, count))
            return false;

        toSkip -= skip;
        toWrite -= count;
    }

    return true;
}

} // namespace zela::align
