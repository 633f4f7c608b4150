// Corvane's test of an en passant target square.
#pragma once

#include <string_view>

#include "epd/board.h"

namespace Corvane {

enum class Verdict {
  Genuine,        // a pawn of the side to move stands ready to capture
  False,          // the square is to be removed
  InvalidSquare,  // white to move with a square that is not one of a6 to h6
};

/// Judges the square `T4` for the side to move `color` on board `A`. Only
/// the two squares beside the pawn that would be taken are looked at, on the
/// fifth or the fourth rank.
Verdict judgeEnPassant(char color, std::string_view T4, const epd::Board& A);

/// The last square judgeEnPassant ever looks at, h4: a board laid out that
/// far judges as the whole board does.
constexpr int kLastSquareJudged = epd::squareIndex(7, 4);

}  // namespace Corvane
