#include "ScratchHome.h"

#include <cstdlib>

namespace zela::fuzz
{
namespace
{
juce::File createScratchHome()
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zela-fuzz-home", {}, false);
    folder.createDirectory();
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    std::atexit ([] { useScratchHome().deleteRecursively(); });
    return folder;
}
} // namespace

juce::File useScratchHome()
{
    // Never destroyed: the exit handler that deletes the folder runs after static destructors.
    static const auto* folder = new juce::File (createScratchHome());
    return *folder;
}

void writeBytes (const juce::File& file, const std::uint8_t* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);
}
} // namespace zela::fuzz

// Every target that works in the scratch home has it made before the first input.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zela::fuzz::useScratchHome();
    return 0;
}
