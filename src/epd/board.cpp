#include "epd/board.h"

#include <array>

namespace epd {
namespace {

// What each character of a placement does: the value it leaves on the square
// at hand and how many squares it moves on. A digit or "/" leaves 0 on a
// square that is still empty anyway, which lets the loop run without a branch
// per character.
struct Step {
  std::int32_t value;
  std::int32_t advance;
};

constexpr std::array<Step, 256> kSteps = [] {
  std::array<Step, 256> steps{};
  for (int c = 0; c < 256; ++c) steps[c] = {c, 1};
  for (int digit = 1; digit <= 8; ++digit) steps['0' + digit] = {0, digit};
  steps['/'] = {0, 0};
  return steps;
}();

}  // namespace

void decodeBoard(std::string_view T1, Board& A, int lastSquare) {
  std::int32_t n = 0;
  for (std::size_t i = 0; i < T1.size() && n <= lastSquare; ++i) {
    const Step step = kSteps[static_cast<unsigned char>(T1[i])];
    A[n] = step.value;
    n += step.advance;
  }
}

}  // namespace epd
