#pragma once

#include <array>
#include <cstdint>

namespace standin
{
/** REAPER's draw-info record as the stand-in fills it: 32-bit integers at REAPER's byte offsets. */
class DrawInfoRecord
{
public:
    DrawInfoRecord& dpi (int value)                 { fields[1] = value; return *this; }
    DrawInfoRecord& wheel (int amount)              { fields[2] = amount; return *this; }
    DrawInfoRecord& size (int width, int height)    { fields[6] = width; fields[7] = height; return *this; }
    DrawInfoRecord& mouse (int x, int y)            { fields[8] = x; fields[9] = y; return *this; }
    DrawInfoRecord& optionalPaint (bool optional)   { fields[10] = optional ? 1 : 0; return *this; }

    std::intptr_t address() { return reinterpret_cast<std::intptr_t> (fields.data()); }

private:
    std::array<std::int32_t, 16> fields {};
};
} // namespace standin
