#include "common/line_ends.h"

#include <cstddef>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace common {

std::int64_t countLineEndsPlain(std::string_view bytes, bool& afterCr) {
  if (bytes.empty()) return 0;
  std::int64_t count = bytes[0] == '\r' || (bytes[0] == '\n' && !afterCr);
  // Each byte looks back at the one before it rather than carrying a flag,
  // and & and | stand for && and || so that no branch is left: both let the
  // compiler take many bytes at once.
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    count += (bytes[i] == '\r') | ((bytes[i] == '\n') & (bytes[i - 1] != '\r'));
  }
  afterCr = bytes.back() == '\r';
  return count;
}

#if defined(__SSE2__) && defined(__x86_64__)

namespace {

// One bit per byte of the 64 at `at`, bit k for byte k, set where the byte
// equals the byte repeated in `wanted`.
std::uint64_t matchMask(const char* at, __m128i wanted) {
  std::uint64_t mask = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)));
    mask |= std::uint64_t{bits} << (16 * part);
  }
  return mask;
}

// The number of set bits. std::popcount is a library call on an x86-64
// without POPCNT, the baseline, and the call cost more than these shifts; the
// compiler turns them into POPCNT where the target has it.
int countBits(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555;                                 // sums of 2 bits
  bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);  // of 4
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;                         // of 8
  return static_cast<int>((bits * 0x0101010101010101) >> 56);               // of all 64
}

}  // namespace

std::int64_t countLineEnds(std::string_view bytes, bool& afterCr) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  std::uint64_t crBefore = afterCr ? 1 : 0;  // whether the byte before this group is a CR
  std::int64_t count = 0;
  std::size_t i = 0;
  for (; i + 64 <= bytes.size(); i += 64) {
    const std::uint64_t crs = matchMask(bytes.data() + i, cr);
    const std::uint64_t lfs = matchMask(bytes.data() + i, lf);
    // (crs << 1) | crBefore marks the bytes that follow a CR, so the LFs left
    // by the mask are those outside a CR LF pair. A CR and an LF never share
    // a bit, hence one count covers both.
    count += countBits(crs | (lfs & ~((crs << 1) | crBefore)));
    crBefore = crs >> 63;
  }
  // Fewer than 64 bytes remain: a wide load would read past the block.
  afterCr = crBefore != 0;
  return count + countLineEndsPlain(bytes.substr(i), afterCr);
}

#else

std::int64_t countLineEnds(std::string_view bytes, bool& afterCr) {
  return countLineEndsPlain(bytes, afterCr);
}

#endif

}  // namespace common
