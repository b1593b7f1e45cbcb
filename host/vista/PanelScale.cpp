/*
 * Takes the first believable of two 24.8 fixed-point scales and divides it by 256, so 384 gives
 * 1.5.
 */
#include "PanelScale.h"

namespace gratis
{
namespace
{
// Accepts 1 to 4096, so zero and negative values are refused.
bool isBelievable (long long fixedPoint)
{
    return fixedPoint >= 1 && fixedPoint <= static_cast<long long> (maxPanelScale * 256.0f);
}
} // namespace

float panelScale (long long advisoryScale, int dpi)
{
    if (isBelievable (advisoryScale))
        return static_cast<float> (advisoryScale) / 256.0f;

    if (isBelievable (dpi))
        return static_cast<float> (dpi) / 256.0f;

    return 1.0f;
}
} // namespace gratis
