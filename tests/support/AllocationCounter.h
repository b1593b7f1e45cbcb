#pragma once

#include <atomic>

namespace zela::test
{

/** Counts heap allocations made by the current thread while an instance is alive. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();
    long count() const;
};

} // namespace zela::test
