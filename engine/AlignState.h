#pragma once

namespace zela
{

/** Where an alignment stands. Held by the processor as an atomic int; the values never change. */
enum class AlignState : int
{
    idle = 0,          ///< nothing running; also after a cancel or an undo
    listening = 1,     ///< capturing audio for an estimate
    applied = 2,       ///< the last alignment set "delay" and "polarity"
    noClearMatch = 3   ///< the last alignment changed nothing
};

} // namespace zela
