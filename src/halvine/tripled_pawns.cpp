#include "halvine/tripled_pawns.h"

#include <array>

namespace Halvine {

bool hasTripledPawns(const epd::Board& A) {
  std::array<int, 8> total1{};  // white pawns per file, a to h
  std::array<int, 8> total2{};  // black pawns per file
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      const std::int32_t square = A[col + 8 * row];
      if (square == 'P') ++total1[col];
      if (square == 'p') ++total2[col];
    }
  }
  for (int col = 0; col < 8; ++col) {
    if (total1[col] > 2 || total2[col] > 2) return true;
  }
  return false;
}

}  // namespace Halvine
