#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zela::fuzz
{
/** Points HOME and XDG_CONFIG_HOME at a new temporary folder for the rest of the process (deleted
    at exit), so that the settings and theme files a target reads and writes are its own. Returns
    the folder; later calls return the same one. Linking this file makes libFuzzer call it
    before the first input (LLVMFuzzerInitialize). */
juce::File useScratchHome();

/** Replaces the file's content with the bytes, creating its folder. */
void writeBytes (const juce::File& file, const std::uint8_t* data, size_t size);
} // namespace zela::fuzz
