/*
 * Equality ignores the fields that have no effect, such as q at order 1.
 */
#include "PhaseSetting.h"

namespace zela
{

bool PhaseSetting::operator== (const PhaseSetting& other) const noexcept
{
    if (! on || ! other.on)
        return on == other.on;

    return frequency == other.frequency && order == other.order && (order == 1 || q == other.q);
}

} // namespace zela
