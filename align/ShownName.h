#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace zela::align
{

/**
    A file name, kept as bytes, as the messages and the result lines show it: valid UTF-8 stays as
    it is, and every byte that is not part of valid UTF-8 is written as \xNN (two hex digits), so
    that the name can still be told apart and typed again.
*/
juce::String shownInText (const std::string& name);

/** A file name as the JSON output carries it: every byte that is not part of valid UTF-8 becomes
    U+FFFD, the replacement character (written "\ufffd" in the JSON text). */
juce::String shownInJson (const std::string& name);

} // namespace zela::align
