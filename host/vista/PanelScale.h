#pragma once

namespace gratis
{
/** The HiDPI scale of a paint: REAPER's advisory drawing scale when it gives one, else the
    record's dpi, both 24.8 fixed point; 1 when it has neither. A value that would put the scale
    above maxPanelScale is not believed and counts as absent. */
float panelScale (long long advisoryScale, int dpi);

/** No panel is drawn magnified more than this. */
constexpr float maxPanelScale = 16.0f;
} // namespace gratis
