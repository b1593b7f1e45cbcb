#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replaces the global allocation functions of the test program so that allocations made by the
// counting thread are seen. Every other thread is left alone.

namespace
{
    thread_local bool counting = false;
    thread_local long allocations = 0;

    void* allocate (std::size_t size)
    {
        if (counting)
            ++allocations;
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size)                                 { return allocate (size); }
void* operator new[] (std::size_t size)                               { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept                               { std::free (p); }
void operator delete[] (void* p) noexcept                             { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                  { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                { std::free (p); }

namespace zela::test
{
    ScopedAllocationCounter::ScopedAllocationCounter()  { allocations = 0; counting = true; }
    ScopedAllocationCounter::~ScopedAllocationCounter() { counting = false; }
    long ScopedAllocationCounter::count() const         { return allocations; }
}
