#pragma once
// A ZELA state as the plug-in saves it, for hosts that load states from files (jalv's -l folder).

#include <string>

namespace zela::hosts
{
    /** The plug-in's state text as its LV2 wrapper stores it: the state's XML in JUCE's binary
        container, in JUCE's own base-64 variant ("<bytes>.<characters>"). */
    std::string juceStateString (const std::string& stateXml);
}
