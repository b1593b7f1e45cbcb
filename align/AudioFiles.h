#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

namespace zela::align
{

/** The formats the aligner reads and writes: WAV, AIFF and, when built with it, FLAC. */
juce::AudioFormatManager& audioFormats();

/** A reader for a file, or null with a message naming the file in `error`. */
std::unique_ptr<juce::AudioFormatReader> openAudio (const juce::File& file, const juce::String& shownName, juce::String& error);

/**
    Up to maxSamples samples from the start of a file, mixed to mono by averaging the channels as
    the audio callback does. Shorter files give fewer samples.
*/
std::vector<float> readMono (juce::AudioFormatReader& reader, juce::int64 maxSamples);

} // namespace zela::align
