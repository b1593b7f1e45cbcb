#pragma once

#include "Theme.h"

#include <optional>

/** Theme files are never read past this size, in bytes. */
constexpr juce::int64 maxThemeFileBytes = 65536;

/** Reads and validates a theme file (root OCTEMA, eight colour attributes named by the role keys,
    optional "nombre"). Returns nothing when the file is missing, not a regular file, larger than
    65536 bytes, not XML, carries a DTD, has another root or lacks a valid colour. */
std::optional<Theme> readThemeFile (const juce::File& file);

/** Writes a theme file, creating its folder and replacing any existing file. Returns success. */
bool writeThemeFile (const Theme& theme, const juce::File& file);
