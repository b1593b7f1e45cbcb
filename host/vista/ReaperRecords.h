#pragma once

// The records REAPER exchanges with the view through its messages: the draw-info record it
// passes with paints and mouse messages, and the size-hints record the view fills.

#include <cstdint>
#include <optional>

namespace gratis
{
/** No panel is wider or taller than this many pixels; REAPER's sizes beyond it are refused. */
constexpr int maxPanelSide = 8192;

/** The fields the view reads from REAPER's draw-info record (little-endian 32-bit integers). */
struct DrawInfo
{
    int dpi = 0;        // 24.8 fixed point: 256 is 100 %, 0 unknown
    int wheel = 0;      // 120 a notch, the sign gives the direction
    int width = 0;      // of the view, in pixels; 0 when outside 0..maxPanelSide
    int height = 0;
    int mouseX = 0;     // relative to the view, in pixels
    int mouseY = 0;
    int flags = 0;

    bool isPaintOptional() const noexcept { return (flags & 1) != 0; }

    /** Reads the record a message carries as its third parameter; nothing when there is none. */
    static std::optional<DrawInfo> read (std::intptr_t record);
};

/** Fills REAPER's size-hints record: 3 : 1 preferred, 1 : 2 at least, 40 x 20 to 400 x 200.
    The reserved fields are left alone. Returns false, writing nothing, when there is no record. */
bool writeSizeHints (std::intptr_t record);
} // namespace gratis
