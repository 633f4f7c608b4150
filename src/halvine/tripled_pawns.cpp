#include "halvine/tripled_pawns.h"

#include <array>

namespace Halvine {

bool hasTripledPawns(const epd::Board& A) {
  std::array<int, 8> total1{};  // white pawns per file, a to h
  std::array<int, 8> total2{};  // black pawns per file
  // Counted without branches: every record takes this path.
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      total1[col] += A[col + 8 * row] == 'P';
      total2[col] += A[col + 8 * row] == 'p';
    }
  }
  bool tripled = false;
  for (int col = 0; col < 8; ++col) tripled |= total1[col] > 2 || total2[col] > 2;
  return tripled;
}

}  // namespace Halvine
