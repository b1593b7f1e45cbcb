#pragma once

#include "AlignResult.h"
#include "AudioFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <string>

namespace zela::align
{

class TemporaryOutput;

/**
    Writes a track moved by a result's delay and polarity and turned by its phase stage, with the
    delay stage's base latency taken back out so that the output lines up with the reference on
    the same timeline. The copy keeps the source's format (whatever its name), channels, sample
    rate, bit depth and length.

    - A track that does not change (a result the plug-in would not apply, or nothing to move) is a
      byte copy of its file.
    - A WAV or AIFF file keeps every byte outside its samples: each chunk, and the header as it
      was. Only a header that states more samples than the file holds is corrected, and a float
      WAV's 16-byte `fmt ` chunk is given its cbSize (see copiedHeader()).
    - A whole-sample move without a phase stage copies the stored samples, negated on their own
      values where the polarity flips (the most negative integer becomes the most positive): no
      rounding touches them. A delay within a thousandth of a sample of a whole number is written
      as that number (the reported estimate is left as it is). Anything else goes through the
      plug-in's delay and phase stages.
*/
class AlignedTrackWriter
{
public:
    AlignedTrackWriter (AudioInput& source, const AlignResult& result);

    /** Writes through a temporary file that replaces destination (a path as bytes) only when
        complete. False, with the reason, on failure. */
    bool writeTo (const std::string& destination, juce::String& error);

private:
    bool isUnchanged() const noexcept;
    bool isWholeSampleMove() const noexcept;
    bool copyFile (juce::OutputStream& out);
    bool rewritePayload (juce::OutputStream& out);
    bool writeWholeSampleMove (juce::OutputStream& out);
    bool writeThroughTheStages (juce::OutputStream& out);
    bool writeThroughJuce (juce::OutputStream& out);
    bool writeIntegersThroughJuce (juce::AudioFormatWriter& writer);

    /** Runs the source through the delay and phase stages, handing over each block of output. */
    bool processThroughTheStages (const std::function<bool (const juce::AudioBuffer<float>&, int start, int count)>& blockDone);

    AudioInput& source;
    double delaySamples = 0.0;   ///< as written: a whole number when the estimate is within a thousandth of one
    bool inverted = false;
    PhaseSetting phase;
    juce::String failure;   ///< why writing failed, where the stream's own error does not say
};

} // namespace zela::align
