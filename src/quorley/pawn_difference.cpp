#include "quorley/pawn_difference.h"

namespace Quorley {

std::int64_t pawnBalanceDifference(std::string_view T) {
  std::int64_t whitePawns = 0;
  std::int64_t blackPawns = 0;
  // Without branches, so that the compiler can count many characters at once.
  for (char j : T) {
    blackPawns += j == 'p';
    whitePawns += j == 'P';
  }
  return whitePawns > blackPawns ? whitePawns - blackPawns : blackPawns - whitePawns;
}

}  // namespace Quorley
