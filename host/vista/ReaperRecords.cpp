/*
 * Moves 32-bit fields between REAPER's untyped records and plain values, at fixed byte offsets.
 * Both directions turn away a zero address before touching memory.
 */
#include "ReaperRecords.h"

#include <cstring>

namespace gratis
{
namespace
{
// Copying the bytes puts no alignment demand on the record, which a cast to an integer pointer
// would.
std::int32_t fieldAt (const unsigned char* record, int offset)
{
    std::int32_t value;
    std::memcpy (&value, record + offset, sizeof (value));
    return value;
}

void setField (unsigned char* record, int offset, std::int32_t value)
{
    std::memcpy (record + offset, &value, sizeof (value));
}

// An oversized side becomes 0 and is not clamped: 8192 stays, 8193 gives 0. Width and height are
// judged separately, so one can be 0 alone.
int panelSide (std::int32_t pixels)
{
    return pixels >= 0 && pixels <= maxPanelSide ? pixels : 0;
}
} // namespace

std::optional<DrawInfo> DrawInfo::read (std::intptr_t record)
{
    if (record == 0)
        return std::nullopt;

    const auto* bytes = reinterpret_cast<const unsigned char*> (record);
    DrawInfo info;
    info.dpi = fieldAt (bytes, 4);
    info.wheel = fieldAt (bytes, 8);
    info.width = panelSide (fieldAt (bytes, 24));
    info.height = panelSide (fieldAt (bytes, 28));
    info.mouseX = fieldAt (bytes, 32);
    info.mouseY = fieldAt (bytes, 36);
    info.flags = fieldAt (bytes, 40);
    return info;
}

bool writeSizeHints (std::intptr_t record)
{
    if (record == 0)
        return false;

    auto* bytes = reinterpret_cast<unsigned char*> (record);
    setField (bytes, 0, 0x30000);   // preferred aspect 3 : 1, 16.16 fixed point
    setField (bytes, 4, 0x8000);    // at least 1 : 2
    setField (bytes, 24, 40);
    setField (bytes, 28, 20);
    setField (bytes, 32, 400);
    setField (bytes, 36, 200);
    return true;
}
} // namespace gratis
