#include "AlignOptions.h"

#include "AlignResult.h"

#include <cmath>
#include <cstdlib>

namespace zela::align
{
namespace
{
    std::optional<int> parseBand (const std::string& text)
    {
        if (text == "all" || text == "0")        return (int) AnalysisBand::all;
        if (text == "lows" || text == "1")       return (int) AnalysisBand::lows;
        if (text == "mids-highs" || text == "2") return (int) AnalysisBand::midsHighs;
        return std::nullopt;
    }

    /** A finite number of seconds, 0 or more, written in full. */
    std::optional<double> parseSeconds (const std::string& text)
    {
        char* end = nullptr;
        const double seconds = text.empty() ? -1.0 : std::strtod (text.c_str(), &end);

        if (end == nullptr || *end != '\0' || ! std::isfinite (seconds) || seconds < 0.0)
            return std::nullopt;

        return seconds;
    }

    ParsedOptions failure (const std::string& message)
    {
        return { std::nullopt, message };
    }

    bool takesValue (const std::string& argument)
    {
        return argument == "--reference" || argument == "--band" || argument == "--write-dir" || argument == "--start";
    }
}

ParsedOptions parseAlignOptions (const std::vector<std::string>& arguments)
{
    AlignOptions options;
    std::optional<std::string> reference;
    bool optionsEnded = false;

    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-')
        {
            options.tracks.push_back (argument);
            continue;
        }

        if (takesValue (argument) && i + 1 >= arguments.size())
            return failure (argument + " needs a value");

        if (argument == "--")
            optionsEnded = true;
        else if (argument == "--help" || argument == "-h")
            options.helpRequested = true;
        else if (argument == "--json")
            options.json = true;
        else if (argument == "--reference")
        {
            if (reference)
                return failure ("--reference is given twice");

            reference = arguments[++i];
        }
        else if (argument == "--write-dir")
        {
            if (options.writeDir)
                return failure ("--write-dir is given twice");

            options.writeDir = arguments[++i];

            if (options.writeDir->empty())
                return failure ("--write-dir needs a folder, not an empty name");
        }
        else if (argument == "--band")
        {
            const auto band = parseBand (arguments[++i]);

            if (! band)
                return failure ("unknown band '" + arguments[i] + "' (use all, lows, mids-highs or 0, 1, 2)");

            options.band = *band;
        }
        else if (argument == "--start")
        {
            options.startSeconds = parseSeconds (arguments[++i]);

            if (! options.startSeconds)
                return failure ("--start needs a number of seconds, 0 or more, not '" + arguments[i] + "'");
        }
        else
            return failure ("unknown option " + argument);
    }

    if (options.helpRequested)
        return { options, {} };

    if (! reference || reference->empty())
        return failure ("--reference REF is required");

    if (options.tracks.empty())
        return failure ("name at least one track to align");

    options.reference = *reference;
    return { options, {} };
}

const char* usageText()
{
    return "usage: zela-align --reference REF TRACK [TRACK ...] [--band all|lows|mids-highs] [--start SECONDS]\n"
           "                  [--json] [--write-dir DIR] [--]\n"
           "\n"
           "Finds the delay (within +/-10 ms, to a fraction of a sample) and the polarity that line each\n"
           "TRACK up with REF, listening as the plug-in's ALIGN does when pressed where the music starts:\n"
           "from the first moment both signals are above about -50 dBFS, until the estimator has decided\n"
           "or 15 s of audio from there have gone by. WAV, AIFF and FLAC are told apart by their content.\n"
           "\n"
           "  --reference REF   the reference recording\n"
           "  --band BAND       all (default), lows or mids-highs; also 0, 1 or 2\n"
           "  --start SECONDS   listen from this moment of the files instead\n"
           "  --json            one JSON object per track instead of the result line\n"
           "  --write-dir DIR   also write each track, delayed, polarity-corrected and, where ALIGN\n"
           "                    sets it, through the phase stage, into DIR under its own name, in its\n"
           "                    own format, channels, sample rate, bit depth, length and chunks (an RF64\n"
           "                    file gets a new header); a track without a clear match is copied byte\n"
           "                    for byte. Outputs of an earlier run into DIR are replaced, as cp does;\n"
           "                    inputs are never overwritten.\n"
           "  --                every argument after it is a track\n"
           "\n"
           "Exit status: 0 when every track was analysed (and written), 1 when writing some track\n"
           "failed (the others are still done), 2 for usage errors, unreadable or mismatched files and\n"
           "outputs that cannot be created (then nothing is analysed); 130 and 143 when stopped by\n"
           "SIGINT or SIGTERM. A run stopped by a signal leaves no partial file behind.\n"
           "Full documentation: /usr/share/doc/zela/docs/zela-align.md\n";
}

} // namespace zela::align
