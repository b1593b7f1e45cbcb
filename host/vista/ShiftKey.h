#pragma once

namespace gratis
{
/** True while Shift is held down, read from the system at the time of the call. */
bool isShiftHeld();
} // namespace gratis
