// Sixteen bytes looked at in one step where the processor allows it. Every
// x86-64 processor has SSE2, so no check at run time is needed; elsewhere, or
// with PLAIN_CXX defined (a build that tests the plain paths on x86-64 too),
// plain loops do the same.
#pragma once

#include <cstdint>

#if defined(__SSE2__) && defined(__x86_64__) && !defined(PLAIN_CXX)
#define EPD_SSE2 1
#include <emmintrin.h>
#else
#define EPD_SSE2 0
#endif

namespace common {

/// Bit i is set when at[i] is `a` or `b`, for the sixteen bytes from `at`,
/// all of which must be readable.
inline std::uint32_t equalBits16(const char* at, char a, char b) {
#if EPD_SSE2
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i found = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(a)), _mm_cmpeq_epi8(chunk, _mm_set1_epi8(b)));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(found));
#else
  std::uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint32_t>(at[i] == a || at[i] == b) << i;
  return bits;
#endif
}

/// The number of set bits. std::popcount is a library call on an x86-64
/// without POPCNT, the baseline, and the call costs more than these shifts;
/// the compiler turns them into POPCNT where the target has it.
inline int countBits(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555;                                 // sums of 2 bits
  bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);  // of 4
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;                         // of 8
  return static_cast<int>((bits * 0x0101010101010101) >> 56);               // of all 64
}

/// As equalBits16, for the 64 bytes from `at`.
inline std::uint64_t equalBits64(const char* at, char a, char b) {
  return static_cast<std::uint64_t>(equalBits16(at, a, b)) |
         static_cast<std::uint64_t>(equalBits16(at + 16, a, b)) << 16 |
         static_cast<std::uint64_t>(equalBits16(at + 32, a, b)) << 32 |
         static_cast<std::uint64_t>(equalBits16(at + 48, a, b)) << 48;
}

inline std::uint64_t equalBits64(const char* at, char c) { return equalBits64(at, c, c); }

}  // namespace common
