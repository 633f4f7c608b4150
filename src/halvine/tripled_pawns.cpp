#include "halvine/tripled_pawns.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "common/simd.h"

namespace Halvine {
namespace {

// Both paths end with the counts packed in one 64-bit word, a byte per file
// (a in the lowest): the white pawns in its low four bits, the black ones in
// its high four. A file has eight squares and each square is taken by one
// character at most, so no count passes 8 and none spills into the next.
constexpr std::uint64_t kWhitePawn = 1;
constexpr std::uint64_t kBlackPawn = 16;

bool anyCountAboveTwo(std::uint64_t counts) {
  // Adding 5 to a count of 0 to 8 sets its top bit exactly when the count is
  // 3 or more, and never carries out of its four bits (8 + 5 = 13).
  return ((counts + 0x5555'5555'5555'5555) & 0x8888'8888'8888'8888) != 0;
}

// What each character does, by epd::decodeBoard's rules: how many squares it
// moves on, and what it adds to the count of the file it stands on. Fields
// of 32 bits load as they are; bytes cost the loop an unpacking step.
struct Step {
  std::uint32_t advance;
  std::uint32_t pawn;
};

constexpr std::array<Step, 256> kSteps = [] {
  std::array<Step, 256> steps{};
  for (Step& step : steps) step = {1, 0};
  for (std::uint32_t digit = 1; digit <= 8; ++digit) steps['0' + digit] = {digit, 0};
  steps['/'] = {0, 0};
  steps['P'] = {1, kWhitePawn};
  steps['p'] = {1, kBlackPawn};
  return steps;
}();

#if EPD_SSE2
// Adds the pawns of `chunk`, sixteen characters of which the first stands on
// `square`, to `perFile`, and returns how far the chunk moves on. Each
// character's square is `square` plus the advances before it, a prefix sum of
// four shifted adds, so no character waits for the one before it.
[[gnu::always_inline]] inline int addChunk(__m128i chunk, int square, __m128i (&perFile)[8]) {
  // A digit 1 to 8 advances by its value, "/" by nothing, anything else
  // by one. `fromOne` is 0 to 7 for the digits and, unsigned, more for
  // every other byte.
  const __m128i fromOne = _mm_sub_epi8(chunk, _mm_set1_epi8('1'));
  const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(fromOne, _mm_set1_epi8(7)), fromOne);
  const __m128i isSlash = _mm_cmpeq_epi8(chunk, _mm_set1_epi8('/'));  // -1 in each byte that is one
  const __m128i advance =
      _mm_add_epi8(_mm_add_epi8(_mm_and_si128(isDigit, fromOne), _mm_set1_epi8(1)), isSlash);
  __m128i through = _mm_add_epi8(advance, _mm_slli_si128(advance, 1));
  through = _mm_add_epi8(through, _mm_slli_si128(through, 2));
  through = _mm_add_epi8(through, _mm_slli_si128(through, 4));
  through = _mm_add_epi8(through, _mm_slli_si128(through, 8));
  // With `square` at most 64, at most 64 + 16 * 8 = 192, so no byte wraps.
  // Clearing the rank bits leaves the file of a square on the board, and 64
  // or more, which matches no file, for one beyond h1.
  const __m128i at = _mm_add_epi8(_mm_set1_epi8(static_cast<char>(square)), _mm_sub_epi8(through, advance));
  const __m128i fileOrOff = _mm_and_si128(at, _mm_set1_epi8(static_cast<char>(0xC7)));
  const __m128i pawn =
      _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('P')), _mm_set1_epi8(kWhitePawn)),
                   _mm_and_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('p')), _mm_set1_epi8(kBlackPawn)));
  for (int file = 0; file < 8; ++file) {
    const __m128i onFile = _mm_cmpeq_epi8(fileOrOff, _mm_set1_epi8(static_cast<char>(file)));
    perFile[file] = _mm_add_epi8(perFile[file], _mm_and_si128(onFile, pawn));
  }
  return _mm_extract_epi16(through, 7) >> 8;
}

// Each half of a file's lanes sums to one byte, put in place for the file;
// then the two halves are added.
std::uint64_t packedCounts(const __m128i (&perFile)[8]) {
  const __m128i zero = _mm_setzero_si128();
  __m128i halves = zero;
  for (int file = 0; file < 8; ++file) {
    halves = _mm_or_si128(halves, _mm_slli_epi64(_mm_sad_epu8(perFile[file], zero), 8 * file));
  }
  const __m128i sum = _mm_add_epi64(halves, _mm_unpackhi_epi64(halves, halves));
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sum));
}

// Sixteen characters at a time, since every record's placement passes
// through here. `T1` must hold at least sixteen characters; nothing is read
// beyond its end.
bool hasTripledPawnsSixteenAtATime(std::string_view T1) {
  assert(T1.size() >= 16);
  // kKeep + 16 - k holds k zeros, then 16 - k bytes of 0xFF.
  static constexpr unsigned char kKeep[32] = {
      0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // A byte per character and file, each lane adding up kWhitePawn and
  // kBlackPawn as a byte of the packed counts does; the lanes of a file
  // together stay within a byte too.
  __m128i perFile[8] = {};
  int square = 0;  // of the chunk's first character

  for (std::size_t start = 0; start < T1.size() && square < 64; start += 16) {
    __m128i chunk;
    if (T1.size() - start >= 16) {
      chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(T1.data() + start));
    } else {
      // The last sixteen characters of T1, those counted already turned
      // into "/", which neither moves nor counts.
      const std::size_t counted = start + 16 - T1.size();
      const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - counted));
      const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(T1.data() + T1.size() - 16));
      chunk = _mm_or_si128(_mm_and_si128(keep, last), _mm_andnot_si128(keep, _mm_set1_epi8('/')));
    }
    square += addChunk(chunk, square, perFile);
  }
  return anyCountAboveTwo(packedCounts(perFile));
}

// A placement of at most 64 characters with room behind it: always four
// chunks, the characters past its end turned into "/", so that the number of
// steps never depends on the placement and no branch goes astray on it.
bool hasTripledPawnsInFourChunks(std::string_view T1) {
  assert(T1.size() <= 64);
  __m128i perFile[8] = {};
  int square = 0;
  for (int start = 0; start < 64; start += 16) {
    const __m128i inside = common::lanesBefore(start, T1.size());
    const __m128i read = _mm_loadu_si128(reinterpret_cast<const __m128i*>(T1.data() + start));
    const __m128i chunk =
        _mm_or_si128(_mm_and_si128(inside, read), _mm_andnot_si128(inside, _mm_set1_epi8('/')));
    // Past h1 every square is as good as 64, which keeps the bytes from
    // wrapping.
    square = std::min(square + addChunk(chunk, square, perFile), 64);
  }
  return anyCountAboveTwo(packedCounts(perFile));
}
#endif

}  // namespace

bool hasTripledPawns(std::string_view T1, common::LineBytes bytes) {
#if EPD_SSE2
  static_assert(common::kLinePadding >= 64);
  // An empty placement, as of a line of fewer than four fields, may point
  // nowhere at all.
  if (bytes == common::LineBytes::Padded && !T1.empty() && T1.size() <= 64)
    return hasTripledPawnsInFourChunks(T1);
  if (T1.size() >= 16) return hasTripledPawnsSixteenAtATime(T1);
#else
  (void)bytes;
#endif
  return detail::hasTripledPawnsPlain(T1);
}

namespace detail {

bool hasTripledPawnsPlain(std::string_view T1) {
  std::uint64_t counts = 0;
  unsigned square = 0;
  for (std::size_t i = 0; i < T1.size() && square < 64; ++i) {
    const Step step = kSteps[static_cast<unsigned char>(T1[i])];
    counts += std::uint64_t{step.pawn} << (8 * (square % 8));
    square += step.advance;
  }
  return anyCountAboveTwo(counts);
}

}  // namespace detail

}  // namespace Halvine
