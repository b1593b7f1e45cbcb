#include "AlignOptions.h"

#include "AlignResult.h"

namespace zela::align
{
namespace
{
    std::optional<int> parseBand (const juce::String& text)
    {
        if (text == "all" || text == "0")        return (int) AnalysisBand::all;
        if (text == "lows" || text == "1")       return (int) AnalysisBand::lows;
        if (text == "mids-highs" || text == "2") return (int) AnalysisBand::midsHighs;
        return std::nullopt;
    }

    ParsedOptions failure (const juce::String& message)
    {
        return { std::nullopt, message };
    }
}

ParsedOptions parseAlignOptions (const juce::StringArray& arguments)
{
    AlignOptions options;
    std::optional<juce::String> reference;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const bool takesValue = argument == "--reference" || argument == "--band" || argument == "--write-dir";

        if (takesValue && i + 1 >= arguments.size())
            return failure (argument + " needs a value");

        if (argument == "--help" || argument == "-h")
            options.helpRequested = true;
        else if (argument == "--json")
            options.json = true;
        else if (argument == "--reference")
            reference = arguments[++i];
        else if (argument == "--write-dir")
            options.writeDir = arguments[++i];
        else if (argument == "--band")
        {
            const auto band = parseBand (arguments[++i]);

            if (! band)
                return failure ("unknown band '" + arguments[i] + "' (use all, lows, mids-highs or 0, 1, 2)");

            options.band = *band;
        }
        else if (argument.startsWith ("-") && argument != "-")
            return failure ("unknown option " + argument);
        else
            options.tracks.add (argument);
    }

    if (options.helpRequested)
        return { options, {} };

    if (! reference || reference->isEmpty())
        return failure ("--reference REF is required");

    if (options.tracks.isEmpty())
        return failure ("name at least one track to align");

    options.reference = *reference;
    return { options, {} };
}

juce::String usageText()
{
    return "usage: zela-align --reference REF TRACK [TRACK ...] [--band all|lows|mids-highs] [--json] [--write-dir DIR]\n"
           "\n"
           "Finds the delay (within +/-10 ms, to a fraction of a sample) and the polarity that line each\n"
           "TRACK up with REF, listening from the start of the files as the plug-in's ALIGN does.\n"
           "\n"
           "  --reference REF   the reference recording (WAV, AIFF or FLAC)\n"
           "  --band BAND       all (default), lows or mids-highs; also 0, 1 or 2\n"
           "  --json            one JSON object per track instead of the result line\n"
           "  --write-dir DIR   also write each track, delayed, polarity-corrected and, where ALIGN\n"
           "                    sets it, through the phase stage, into DIR (same name, format,\n"
           "                    channels, sample rate, bit depth and length)\n"
           "\n"
           "Exit status: 0 when every track was analysed (no clear match is a result), 2 for usage\n"
           "errors and for unreadable or mismatched files.\n";
}

} // namespace zela::align
