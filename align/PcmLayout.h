#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace zela::align
{

/** How one sample of uncompressed audio is stored. */
struct SampleEncoding
{
    int bytes = 2;               ///< 1, 2, 3, 4 or 8
    bool isFloat = false;        ///< IEEE float (4 or 8 bytes) rather than two's-complement integers
    bool bigEndian = false;
    bool offsetBinary = false;   ///< unsigned with 128 for silence, as WAV stores 8-bit samples
};

/**
    Where the samples of a WAV (RIFF) or AIFF/AIFF-C file lie, and which header fields state their
    amount, so that a copy can replace the samples and keep every other byte.
*/
struct PcmLayout
{
    SampleEncoding encoding;
    int channels = 0;
    double sampleRate = 0.0;
    juce::int64 payloadOffset = 0;       ///< the first byte of the first frame
    juce::int64 frames = 0;              ///< the complete frames the file's bytes hold
    juce::int64 fileSize = 0;

    juce::int64 payloadSizeField = 0;    ///< where the data (or SSND) chunk states its size
    juce::int64 statedPayloadBytes = 0;  ///< that size, less the SSND chunk's own offset fields
    juce::int64 frameCountField = -1;    ///< AIFF's COMM frame count, or -1
    juce::int64 formatSizeField = -1;    ///< WAV: where the fmt chunk states its size, or -1
    juce::int64 formatBytes = 0;         ///< WAV: that size
    int formatTag = 0;                   ///< WAV: the fmt chunk's format tag (1 PCM, 3 IEEE float, 0xfffe extensible)
    juce::int64 statedFrames = 0;
    bool bigEndianFields = false;        ///< how the header's sizes are stored (AIFF: big-endian)

    int bytesPerFrame() const noexcept       { return channels * encoding.bytes; }
    juce::int64 payloadBytes() const noexcept { return frames * bytesPerFrame(); }

    /** True when the header states exactly the frames that are there. */
    bool statesWhatItHolds() const noexcept;
};

/**
    The layout of a WAV or AIFF file with 8, 16, 24 or 32-bit integer or 32 or 64-bit float
    samples, read from its header; nothing for any other file, compressed AIFF-C and RF64 included.
*/
std::optional<PcmLayout> readPcmLayout (juce::InputStream& file);

} // namespace zela::align
