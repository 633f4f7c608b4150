#include "quorley/pawn_difference.h"

#include "common/simd.h"

namespace Quorley {

static_assert(common::kLinePadding >= 64);

std::int64_t pawnBalanceDifference(std::string_view T, common::LineBytes bytes) {
  std::int64_t whitePawns = 0;
  std::int64_t blackPawns = 0;
  const char* at = T.data();
  std::size_t left = T.size();
  auto count = [&](std::size_t size) {
    const common::EqualCounts pawns = common::countEqual64(at, size, 'P', 'p');
    whitePawns += pawns.a;
    blackPawns += pawns.b;
  };
  for (; left >= 64; at += 64, left -= 64) count(64);
  if (bytes == common::LineBytes::Padded) {
    // The placement of a read line is counted in one step, without a loop
    // whose length depends on the placement.
    count(left);
  } else {
    for (; left > 0; ++at, --left) {
      whitePawns += *at == 'P';
      blackPawns += *at == 'p';
    }
  }
  return whitePawns > blackPawns ? whitePawns - blackPawns : blackPawns - whitePawns;
}

}  // namespace Quorley
