#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

namespace zela::align
{

/** The most channels a file the aligner reads may have. */
constexpr unsigned int maxAudioChannels = 64;

/** The sample rates the aligner accepts, in Hz. */
constexpr double minAudioSampleRate = 1000.0;
constexpr double maxAudioSampleRate = 768000.0;

/** The formats the aligner reads and writes: WAV, AIFF and, when built with it, FLAC. */
juce::AudioFormatManager& audioFormats();

/**
    A reader for a file, or null with a message naming the file in `error`. A file with more than
    64 channels or a sample rate outside 1 kHz to 768 kHz is refused. The reader's length is what
    the file really holds: a header that claims more sample frames than the file's bytes carry is
    cut back to the complete frames that are there (for FLAC, the frames that decode).
*/
std::unique_ptr<juce::AudioFormatReader> openAudio (const juce::File& file, const juce::String& shownName, juce::String& error);

/**
    Up to maxSamples samples from the start of a file, mixed to mono by averaging the channels as
    the audio callback does. Shorter files give fewer samples.
*/
std::vector<float> readMono (juce::AudioFormatReader& reader, juce::int64 maxSamples);

} // namespace zela::align
