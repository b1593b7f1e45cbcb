#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace zela::align
{

/** Creates a folder (a path as bytes) and the folders above it that are missing, as mkdir -p
    does. False, with the system's reason ("not a directory"), when some part cannot be made. */
bool createFolders (const std::string& folder, juce::String& reason);

} // namespace zela::align
