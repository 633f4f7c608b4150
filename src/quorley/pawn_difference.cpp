#include "quorley/pawn_difference.h"

#include "common/simd.h"

namespace Quorley {
namespace {

static_assert(common::kLinePadding >= 64);

struct PawnMasks {
  std::uint64_t white = 0;
  std::uint64_t black = 0;
};

std::uint32_t whiteBits16(const char* at) { return common::equalBits16(at, 'P', 'P'); }
std::uint32_t blackBits16(const char* at) { return common::equalBits16(at, 'p', 'p'); }

// The "P" and "p" among the 64 characters from `at`.
PawnMasks pawnMasks64(const char* at) {
  return {common::bits64(at, whiteBits16), common::bits64(at, blackBits16)};
}

// The same among the `size` characters from `at`, fewer than 64 but at least
// sixteen, when nothing behind them may be read.
PawnMasks pawnMasksWithin(const char* at, std::size_t size) {
  return {common::bitsWithin(at, size, whiteBits16), common::bitsWithin(at, size, blackBits16)};
}

}  // namespace

std::int64_t pawnBalanceDifference(std::string_view T, epd::LineBytes bytes) {
  std::int64_t whitePawns = 0;
  std::int64_t blackPawns = 0;
  const char* at = T.data();
  std::size_t left = T.size();
  for (; left >= 64; at += 64, left -= 64) {
    const PawnMasks masks = pawnMasks64(at);
    whitePawns += common::countBits(masks.white);
    blackPawns += common::countBits(masks.black);
  }
  if (bytes == epd::LineBytes::Padded || left >= 16) {
    // The placement of a read line is counted here in one step, without a
    // loop whose length depends on the placement.
    const PawnMasks masks = bytes == epd::LineBytes::Padded ? pawnMasks64(at) : pawnMasksWithin(at, left);
    const std::uint64_t inside = (std::uint64_t{1} << left) - 1;
    whitePawns += common::countBits(masks.white & inside);
    blackPawns += common::countBits(masks.black & inside);
  } else {
    for (; left > 0; ++at, --left) {
      whitePawns += *at == 'P';
      blackPawns += *at == 'p';
    }
  }
  return whitePawns > blackPawns ? whitePawns - blackPawns : blackPawns - whitePawns;
}

}  // namespace Quorley
