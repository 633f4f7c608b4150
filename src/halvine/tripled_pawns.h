// Halvine's test for tripled pawns.
#pragma once

#include "epd/board.h"

namespace Halvine {

/// Whether some file of `A` holds more than two white pawns, or more than two
/// black pawns; the colours are counted apart, ranks 1 and 8 included.
bool hasTripledPawns(const epd::Board& A);

}  // namespace Halvine
