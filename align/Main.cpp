#include "AlignOptions.h"
#include "AlignerRun.h"

#include <iostream>

int main (int argc, char* argv[])
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String (juce::CharPointer_UTF8 (argv[i])));

    const auto parsed = zela::align::parseAlignOptions (arguments);

    if (! parsed.options)
    {
        std::cerr << "zela-align: " << parsed.error << "\n\n" << zela::align::usageText();
        return 2;
    }

    if (parsed.options->helpRequested)
    {
        std::cout << zela::align::usageText();
        return 0;
    }

    return zela::align::runAligner (*parsed.options, std::cout, std::cerr);
}
