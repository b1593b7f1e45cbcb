#include "AlignOptions.h"
#include "AlignerRun.h"

#include <iostream>

int main (int argc, char* argv[])
{
    // Arguments stay bytes: file names on Linux need not be UTF-8.
    const std::vector<std::string> arguments (argv + std::min (argc, 1), argv + argc);
    const auto parsed = zela::align::parseAlignOptions (arguments);

    if (! parsed.options)
    {
        std::cerr << "zela-align: " << parsed.error << " (try 'zela-align --help')\n";
        return 2;
    }

    if (parsed.options->helpRequested)
    {
        std::cout << zela::align::usageText();
        return 0;
    }

    return zela::align::runAligner (*parsed.options, std::cout, std::cerr);
}
