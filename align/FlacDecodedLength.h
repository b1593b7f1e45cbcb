#pragma once

#include <juce_core/juce_core.h>

namespace zela::align
{

/**
    The sample frames a FLAC file's frames really decode to, counted by decoding it to the end
    (the samples themselves are thrown away). A file cut short, or one whose stream header claims
    more than it holds, gives only the frames that are there; a file that is not FLAC gives 0.
*/
juce::int64 flacDecodedLength (const juce::File& file);

} // namespace zela::align
