#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin
{
/** Writes width x height pixels (0xAARRGGBB, rows top-down) as an 8-bit RGBA PNG file. */
void writePngFile (const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);
} // namespace standin
