// Sixteen bytes looked at in one step where the processor allows it. Every
// x86-64 processor has SSE2, so no check at run time is needed; elsewhere, or
// with PLAIN_CXX defined (a build that tests the plain paths on x86-64 too),
// plain loops do the same.
#pragma once

#include <cstddef>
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
  const __m128i found =
      _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(a)), _mm_cmpeq_epi8(chunk, _mm_set1_epi8(b)));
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

/// The mask of the 64 bytes from `at`, all readable, that `bits16` gives
/// sixteen bytes at a time.
template <class Bits16>
std::uint64_t bits64(const char* at, Bits16 bits16) {
  return static_cast<std::uint64_t>(bits16(at)) | static_cast<std::uint64_t>(bits16(at + 16)) << 16 |
         static_cast<std::uint64_t>(bits16(at + 32)) << 32 |
         static_cast<std::uint64_t>(bits16(at + 48)) << 48;
}

/// As bits64, for the `size` bytes from `at`, at least sixteen and fewer
/// than 64, when nothing behind them may be read: the last, partial sixteen
/// are read as the sixteen that end them. The bits from `size` on are 0.
template <class Bits16>
std::uint64_t bitsWithin(const char* at, std::size_t size, Bits16 bits16) {
  const std::size_t whole = size / 16;
  std::uint64_t mask = 0;
  for (std::size_t k = 0; k < whole; ++k) mask |= static_cast<std::uint64_t>(bits16(at + 16 * k)) << (16 * k);
  if (const std::size_t left = size % 16; left > 0) {
    mask |= static_cast<std::uint64_t>(bits16(at + size - 16) >> (16 - left)) << (16 * whole);
  }
  return mask;
}

/// As equalBits16, for the 64 bytes from `at`.
inline std::uint64_t equalBits64(const char* at, char a, char b) {
  return bits64(at, [a, b](const char* sixteen) { return equalBits16(sixteen, a, b); });
}

inline std::uint64_t equalBits64(const char* at, char c) { return equalBits64(at, c, c); }

#if EPD_SSE2
/// 0xFF in lane i when `start` + i < `size`, else 0; both at most 64, so that
/// the signed byte compare holds.
inline __m128i lanesBefore(int start, std::size_t size) {
  const __m128i index = _mm_add_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                     _mm_set1_epi8(static_cast<char>(start)));
  return _mm_cmplt_epi8(index, _mm_set1_epi8(static_cast<char>(size)));
}
#endif

struct EqualCounts {
  int a = 0;
  int b = 0;
};

/// How many of the first `size` of the 64 bytes from `at`, all readable,
/// equal `a` and how many equal `b` (two different bytes).
inline EqualCounts countEqual64(const char* at, std::size_t size, char a, char b) {
#if EPD_SSE2
  // A byte equal to `a` weighs 1, one equal to `b` 128, and the sums of
  // sixteen bytes (SAD) add them up without a bit count: 64 bytes of weight
  // 1 stay below 128.
  const __m128i zero = _mm_setzero_si128();
  __m128i sums = zero;
  for (int k = 0; k < 4; ++k) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * k));
    const __m128i inside = lanesBefore(16 * k, size);
    const __m128i weights = _mm_or_si128(
        _mm_and_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(a)), _mm_set1_epi8(1)),
        _mm_and_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(b)), _mm_set1_epi8(static_cast<char>(128))));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(weights, inside), zero));
  }
  const int total = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
  return {total & 127, total >> 7};
#else
  EqualCounts counts;
  for (std::size_t i = 0; i < size; ++i) {
    counts.a += at[i] == a;
    counts.b += at[i] == b;
  }
  return counts;
#endif
}

}  // namespace common
