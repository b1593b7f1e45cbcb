#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zela::align
{

/** What the command line asked for. Paths are kept as the bytes typed: Linux file names need not be UTF-8. */
struct AlignOptions
{
    std::string reference;
    std::vector<std::string> tracks;
    int band = 0;                            ///< an `AnalysisBand` number
    bool json = false;
    std::optional<std::string> writeDir;
    std::optional<double> startSeconds;      ///< where listening starts; unset: where both signals first rise above the floor
    bool helpRequested = false;
};

/** The outcome of reading the command line: options, or the reason they are unusable. */
struct ParsedOptions
{
    std::optional<AlignOptions> options;
    std::string error;
};

/** Reads the arguments that follow the program name. "--" ends the options. */
ParsedOptions parseAlignOptions (const std::vector<std::string>& arguments);

/** The usage text printed by --help. */
const char* usageText();

} // namespace zela::align
