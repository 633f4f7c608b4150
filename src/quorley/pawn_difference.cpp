#include "quorley/pawn_difference.h"

namespace Quorley {

std::int64_t pawnBalanceDifference(std::string_view T) {
  std::int64_t whitePawns = 0;
  std::int64_t blackPawns = 0;
  for (char j : T) {
    if (j == 'p') ++blackPawns;
    if (j == 'P') ++whitePawns;
  }
  return whitePawns > blackPawns ? whitePawns - blackPawns : blackPawns - whitePawns;
}

}  // namespace Quorley
