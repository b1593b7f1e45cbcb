#pragma once

#include "AlignOptions.h"

#include <ostream>

namespace zela::align
{

/**
    Aligns every track of the options against the reference. Before anything is analysed it
    checks that every file can be read and shares the reference's sample rate, and that every
    output can be created; each problem found is named. Then it prints one result per track and
    writes the aligned copies; a track that cannot be written is named and the others still are.

    Returns the process's exit status: 0 when every track was analysed (and written), 1 when
    writing some track failed, 2 for an unreadable or mismatched file or an output that cannot be
    created (nothing is analysed then); messages go to `errors`.
*/
int runAligner (const AlignOptions& options, std::ostream& results, std::ostream& errors);

} // namespace zela::align
