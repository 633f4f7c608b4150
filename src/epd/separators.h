// The characters that separate the fields of an EPD line, found sixteen at a
// time: every line of every input passes through here.
#pragma once

#include <array>
#include <cstdint>

#include "common/simd.h"

namespace epd {

namespace detail {
constexpr std::array<bool, 256> kSeparators = [] {
  std::array<bool, 256> separators{};
  for (unsigned char c : {' ', '\t', '\n', '\r', '\f'}) separators[c] = true;
  return separators;
}();
}  // namespace detail

/// Blank, TAB, LF, CR and FF. NUL, VT and the other control characters are
/// no separators: they belong to the field they stand in.
constexpr bool isSeparator(char c) { return detail::kSeparators[static_cast<unsigned char>(c)]; }

/// Bit i is set when at[i] is a separator, for the sixteen characters from
/// `at`, all of which must be readable.
inline std::uint32_t separatorBits16(const char* at) {
#if EPD_SSE2
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  // TAB, LF, (VT,) FF and CR are the codes 9 to 13: subtracting 9 maps them
  // to 0 to 4 and every other code, wrapping, above 4.
  const __m128i fromTab = _mm_sub_epi8(chunk, _mm_set1_epi8(9));
  const __m128i tabToCr = _mm_cmpeq_epi8(_mm_min_epu8(fromTab, _mm_set1_epi8(4)), fromTab);
  const __m128i controls = _mm_andnot_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\v')), tabToCr);
  const __m128i blanks = _mm_cmpeq_epi8(chunk, _mm_set1_epi8(' '));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(controls, blanks)));
#else
  std::uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint32_t>(isSeparator(at[i])) << i;
  return bits;
#endif
}

}  // namespace epd
