// The board of a position, laid out from its placement field.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace epd {

/// 64 squares, a8 = 0, b8 = 1, ..., h8 = 7, a7 = 8, ..., h1 = 63; 0 for an
/// empty square, else the code of the character standing on it.
using Board = std::array<std::int32_t, 64>;

/// The index of the square on `file` (0 for a) and `rank` (1 to 8).
constexpr int squareIndex(int file, int rank) { return 8 * (8 - rank) + file; }

/// Sets every square of `A` to 0. A plain fill of the 256 bytes becomes a
/// string instruction whose start-up costs more than the stores themselves,
/// and a board is cleared for every position that is looked at.
inline void clearBoard(Board& A) {
  for (std::size_t square = 0; square < A.size(); square += 8) std::memset(&A[square], 0, 8 * sizeof A[0]);
}

/// Lays `T1` out on `A`, which must be all 0. Nothing is validated: a digit 1
/// to 8 skips that many squares, "/" is passed over wherever it stands, any
/// other character takes one square, and what lies beyond h1 is dropped.
/// The walk stops behind `lastSquare`, for a caller that looks at the first
/// squares only; the squares after it stay 0.
void decodeBoard(std::string_view T1, Board& A, int lastSquare = 63);

}  // namespace epd
