#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include "OpenedFile.h"
#include "PcmLayout.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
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

/** The registered format that calls itself `name` (a reader's getFormatName()), or null. */
juce::AudioFormat* audioFormatNamed (const juce::String& name);

/**
    A reader for a file, or null with a message naming the file in `error`. The format is told by
    the file's content, whatever its name. A file with more than 64 channels or a sample rate
    outside 1 kHz to 768 kHz is refused. The reader's length is what the file really holds: a
    header that claims more sample frames than the file's bytes carry is cut back to the complete
    frames that are there (for FLAC, the frames that decode).
*/
std::unique_ptr<juce::AudioFormatReader> openAudio (const juce::File& file, const juce::String& shownName, juce::String& error);

/** An audio file opened by its name's bytes, with what a copy of it needs to know. */
struct AudioInput
{
    std::unique_ptr<OpenedFile> file;
    std::unique_ptr<juce::AudioFormatReader> reader;
    std::optional<PcmLayout> layout;   ///< for WAV and AIFF: where the samples lie
    bool statesWhatItHolds = true;     ///< the header's length is the length read
};

/** openAudio() for a path given as bytes; nothing, with the message in `error`, on failure. */
std::optional<AudioInput> openAudioInput (const std::string& path, const juce::String& shownName, juce::String& error);

/**
    Up to maxSamples samples from `start` on, mixed to mono by averaging the channels as the audio
    callback does. Shorter files give fewer samples.
*/
std::vector<float> readMono (juce::AudioFormatReader& reader, juce::int64 maxSamples, juce::int64 start = 0);

/** Calls blockDone (const float* mono, int count) for the file's mono mix from `start` to `end`
    (or the file's end), block by block, until it returns false. */
void forEachMonoBlock (juce::AudioFormatReader& reader, juce::int64 start, juce::int64 end,
                       const std::function<bool (const float*, int)>& blockDone);

} // namespace zela::align
