// Whether the SSE2 paths are built. Every x86-64 processor has SSE2, so no
// check at run time is needed; elsewhere, or with PLAIN_CXX defined (a build
// that tests the plain paths on x86-64 too), the plain C++ loops are used.
#pragma once

#if defined(__SSE2__) && defined(__x86_64__) && !defined(PLAIN_CXX)
#define EPD_SSE2 1
#else
#define EPD_SSE2 0
#endif
