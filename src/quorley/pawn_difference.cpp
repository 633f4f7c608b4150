#include "quorley/pawn_difference.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace Quorley {
namespace {

#if defined(__SSE2__) && defined(__x86_64__)
// Sixteen characters at a time, since every record's placement passes
// through here. A placement of fewer than sixteen characters is left to the
// plain loop: nothing may be read beyond its end.
void countSixteenAtATime(std::string_view T, std::int64_t& whitePawns, std::int64_t& blackPawns) {
  // kKeep + k holds 16 - k zeros, then k bytes of 1.
  alignas(16) static constexpr unsigned char kKeep[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const __m128i kWhite = _mm_set1_epi8('P');
  const __m128i kBlack = _mm_set1_epi8('p');
  const __m128i kZero = _mm_setzero_si128();
  __m128i white = kZero;  // two 64-bit sums
  __m128i black = kZero;
  auto count = [&](const char* at, __m128i keep) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    white = _mm_add_epi64(white, _mm_sad_epu8(_mm_and_si128(_mm_cmpeq_epi8(chunk, kWhite), keep), kZero));
    black = _mm_add_epi64(black, _mm_sad_epu8(_mm_and_si128(_mm_cmpeq_epi8(chunk, kBlack), keep), kZero));
  };
  const __m128i all = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16));
  std::size_t i = 0;
  for (; i + 16 <= T.size(); i += 16) count(T.data() + i, all);
  // The last sixteen characters, keeping only those not counted yet.
  if (const std::size_t left = T.size() - i; left > 0) {
    count(T.data() + T.size() - 16, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + left)));
  }
  whitePawns = _mm_cvtsi128_si64(white) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(white, white));
  blackPawns = _mm_cvtsi128_si64(black) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(black, black));
}
#endif

}  // namespace

std::int64_t pawnBalanceDifference(std::string_view T) {
  std::int64_t whitePawns = 0;
  std::int64_t blackPawns = 0;
#if defined(__SSE2__) && defined(__x86_64__)
  if (T.size() >= 16) {
    countSixteenAtATime(T, whitePawns, blackPawns);
    T = {};
  }
#endif
  for (char j : T) {
    whitePawns += j == 'P';
    blackPawns += j == 'p';
  }
  return whitePawns > blackPawns ? whitePawns - blackPawns : blackPawns - whitePawns;
}

}  // namespace Quorley
