#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace zela::align
{

/** What the command line asked for. Paths are kept as typed, for the messages and the output. */
struct AlignOptions
{
    juce::String reference;
    juce::StringArray tracks;
    int band = 0;                           ///< an `AnalysisBand` number
    bool json = false;
    std::optional<juce::String> writeDir;
    bool helpRequested = false;
};

/** The outcome of reading the command line: options, or the reason they are unusable. */
struct ParsedOptions
{
    std::optional<AlignOptions> options;
    juce::String error;
};

/** Reads the arguments that follow the program name. */
ParsedOptions parseAlignOptions (const juce::StringArray& arguments);

/** The usage text printed by --help and after a usage error. */
juce::String usageText();

} // namespace zela::align
