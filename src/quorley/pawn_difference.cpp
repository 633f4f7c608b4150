#include "quorley/pawn_difference.h"

#include <cstring>

namespace Quorley {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;

// How many of the eight bytes of `word` equal `byte`. Every record's
// placement passes through here, so it is taken eight characters at a time.
std::int64_t countInWord(std::uint64_t word, unsigned char byte) {
  const std::uint64_t x = word ^ (kOnes * byte);
  // The high bit of each byte of `nonzero` is set exactly when that byte of
  // x is not 0; no carry crosses into the next byte.
  const std::uint64_t nonzero = ((x & kLow7) + kLow7) | x;
  const std::uint64_t matches = (~nonzero >> 7) & kOnes;
  return static_cast<std::int64_t>((matches * kOnes) >> 56);
}

}  // namespace

std::int64_t pawnBalanceDifference(std::string_view T) {
  std::int64_t whitePawns = 0;
  std::int64_t blackPawns = 0;
  std::size_t i = 0;
  for (; i + 8 <= T.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, T.data() + i, 8);
    whitePawns += countInWord(word, 'P');
    blackPawns += countInWord(word, 'p');
  }
  for (; i < T.size(); ++i) {
    whitePawns += T[i] == 'P';
    blackPawns += T[i] == 'p';
  }
  return whitePawns > blackPawns ? whitePawns - blackPawns : blackPawns - whitePawns;
}

}  // namespace Quorley
