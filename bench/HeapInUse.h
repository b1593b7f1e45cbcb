#pragma once

#include <cstdlib>   // says whether the C library is glibc

#ifdef __GLIBC__
 #include <malloc.h>

/** Heap in use by this process, every thread's, ordinary and mapped blocks alike (the large
    buffers are mapped). */
inline double heapBytesInUse()
{
    const auto info = mallinfo2();
    return (double) (info.uordblks + info.hblkhd);
}
#endif
