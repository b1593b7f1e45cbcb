#pragma once

#include "AlignOptions.h"

#include <ostream>

namespace zela::align
{

/**
    Aligns every track of the options against the reference: checks that every file can be read and
    shares the reference's sample rate (and that the write directory is safe) before anything is
    analysed or written, then prints one result per track and writes the aligned copies.

    Returns the process's exit status: 0 when every track was analysed, 2 for an unreadable or
    mismatched file, a refused write directory or a failed write; messages go to `errors`.
*/
int runAligner (const AlignOptions& options, std::ostream& results, std::ostream& errors);

} // namespace zela::align
