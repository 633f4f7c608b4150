#include "corvane/en_passant.h"

namespace Corvane {
namespace {

constexpr int kWhitePawn = 'P';
constexpr int kBlackPawn = 'p';

// Whether a `pawn` stands on `rank` on a file next to `file`.
bool pawnBeside(const epd::Board& A, int file, int rank, int pawn) {
  return (file > 0 && A[epd::squareIndex(file - 1, rank)] == pawn) ||
         (file < 7 && A[epd::squareIndex(file + 1, rank)] == pawn);
}

// The file (0 for a) of a target square on `rank`, or -1 when `T4` is not
// exactly one of the eight squares of that rank.
int targetFile(std::string_view T4, char rank) {
  if (T4.size() != 2 || T4[1] != rank || T4[0] < 'a' || T4[0] > 'h') return -1;
  return T4[0] - 'a';
}

}  // namespace

Verdict judgeEnPassant(char color, std::string_view T4, const epd::Board& A) {
  if (color == 'w') {
    const int file = targetFile(T4, '6');
    if (file < 0) return Verdict::InvalidSquare;
    return pawnBeside(A, file, 5, kWhitePawn) ? Verdict::Genuine : Verdict::False;
  }
  if (color == 'b') {
    // A black-to-move square off the third rank is simply false.
    const int file = targetFile(T4, '3');
    return file >= 0 && pawnBeside(A, file, 4, kBlackPawn) ? Verdict::Genuine : Verdict::False;
  }
  return Verdict::False;
}

}  // namespace Corvane
