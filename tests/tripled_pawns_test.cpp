// Halvine's tripled-pawn test, read from the placement without a board: it
// must agree with the board epd::decodeBoard lays out, on both of its paths.
#include "halvine/tripled_pawns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "epd/board.h"

namespace {

using namespace std::string_literals;

// The rule as Halvine applied it before: the board, then its files.
bool tripledOnTheBoard(std::string_view placement) {
  epd::Board board{};
  epd::decodeBoard(placement, board);
  for (int file = 0; file < 8; ++file) {
    int white = 0;
    int black = 0;
    for (int rank = 1; rank <= 8; ++rank) {
      white += board[epd::squareIndex(file, rank)] == 'P';
      black += board[epd::squareIndex(file, rank)] == 'p';
    }
    if (white > 2 || black > 2) return true;
  }
  return false;
}

struct Case {
  const char* name;
  std::string placement;
  bool expected;
};

TEST(HasTripledPawns, FollowsTheBoardRules) {
  const std::vector<Case> cases = {
      // No game puts a pawn on rank 1 or 8, but the count takes them.
      {"three on the a file, ranks 8 and 1 included", "P7/8/8/8/P7/8/8/P7", true},
      {"three black on the h file, ranks 8 and 1 included", "7p/8/8/7p/8/8/8/7p", true},
      {"two of each colour on one file", "7P/7p/8/8/7P/7p/8/8", false},
      {"two of each colour on every file", "PPPPPPPP/pppppppp/PPPPPPPP/pppppppp/8/8/8/8", false},
      {"two white and a black on one file", "8/4P3/4p3/4P3/8/8/8/8", false},
      {"three on one rank are on three files", "8/8/8/8/3PPP2/8/8/8", false},
      {"a game's tripled pawns", "4k3/8/8/8/2P5/2P5/2P5/4K3", true},
      {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", false},
      // A file holds eight pawns at most; a narrower count would wrap to 0.
      {"eight white on the a file", "P7/P7/P7/P7/P7/P7/P7/P7", true},
      {"a board of black pawns", "pppppppp/pppppppp/pppppppp/pppppppp/pppppppp/pppppppp/pppppppp/pppppppp",
       true},
      {"a board of white pawns", "PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP",
       true},
      // 0 and 9 take one square each, so every P lands on the a file.
      {"0 takes a square", "P0000000P0000000P", true},
      {"9 takes a square", "P9999999P9999999P", true},
      // "/" moves nothing: these pawns stand on a8, b8 and c8.
      {"slashes are no rank ends", "P/P/P", false},
      {"slashes leading, doubled and in runs", "//P//7P7/////P///", true},
      {"nothing but slashes", "/////////////////////////////////", false},
      {"bytes from 128 take a square", "P\x80\x81\x82\xA0\xD0\xF0\xFFP\xFF\xFE\xFD\xFC\xFB\xFA\xF9P", true},
      {"NUL takes a square", "P\0\0\0\0\0\0\0P\0\0\0\0\0\0\0P"s, true},
      {"junk takes a square", "P-x .Z#?P\t\n\r~!@$P", true},
      // \xD0 and \xF0 are P and p with the top bit set.
      {"nothing but P and p is a pawn", "7\xD0/7\xD0/7\xD0/8/8/7\xF0/7\xF0/7\xF0", false},
      {"a pawn on h1 counts", "7P/8/8/8/8/8/7P/7P", true},
      {"pawns beyond h1 are dropped", "8/8/8/8/8/8/7P/7P7P7P", false},
      {"a full board, then pawns", "8/8/8/8/8/8/8/8/P7P7P7P", false},
      // The 3 ends on square 65, where a P would be the third on the b file.
      {"a digit past h1 ends the board", "1P6/1P6/8/8/8/8/8/63P7P", false},
      {"one to three fields leave the placement empty", "", false},
      {"one character", "P", false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(tripledOnTheBoard(row.placement), row.expected);
    // A heap block of exactly the placement's size, so that the address
    // sanitizer sees any read past its end.
    const std::vector<char> exact(row.placement.begin(), row.placement.end());
    const std::string_view placement(exact.data(), exact.size());
    EXPECT_EQ(Halvine::hasTripledPawns(placement), row.expected);
    EXPECT_EQ(Halvine::detail::hasTripledPawnsPlain(placement), row.expected);
  }
}

// Random placements of every length up to well past a real one, against the
// board. Every placement is followed by a file's worth of pawns, so that a
// read past its end changes the answer.
TEST(HasTripledPawns, AgreesWithTheBoardOnRandomPlacements) {
  // Repeats weigh the draw towards pawns and squares that run out near the
  // end of the longer placements.
  const std::string alphabet = "PPPPPpppppp1123456789/////0KnQbr\x00\x80\xD0\xF0\xFF -"s;
  const std::string beyond = "P7P7P7P7P7P7P7P7";
  std::mt19937 random(23);
  int tripled = 0;
  int notTripled = 0;
  for (std::size_t length = 0; length <= 150; ++length) {
    for (int round = 0; round < 200; ++round) {
      std::string buffer;
      for (std::size_t i = 0; i < length; ++i) buffer += alphabet[random() % alphabet.size()];
      buffer += beyond;
      const std::string_view placement(buffer.data(), length);
      const bool expected = tripledOnTheBoard(placement);
      (expected ? tripled : notTripled) += 1;
      SCOPED_TRACE(::testing::PrintToString(std::string(placement)));
      ASSERT_EQ(Halvine::hasTripledPawns(placement), expected);
      ASSERT_EQ(Halvine::detail::hasTripledPawnsPlain(placement), expected);
    }
  }
  // Neither answer may be so rare that the comparison says little about it.
  EXPECT_GT(tripled, 5000);
  EXPECT_GT(notTripled, 5000);
}

// A padded placement of up to 64 characters is taken in four fixed steps,
// reading past its end: the pawns standing there, on one file, must never
// count, and an empty placement, which may point nowhere, has no pawns.
TEST(HasTripledPawns, APaddedPlacementCountsOnlyItsOwnPawns) {
  const std::string alphabet = "PPPPPpppppp1123456789/////0KnQbr\x00\x80\xD0\xF0\xFF -"s;
  std::string behind;
  while (behind.size() < common::kLinePadding) behind += "P7P7P7p7p7p7";
  std::mt19937 random(29);
  for (std::size_t length = 0; length <= 80; ++length) {
    for (int round = 0; round < 200; ++round) {
      std::string buffer;
      for (std::size_t i = 0; i < length; ++i) buffer += alphabet[random() % alphabet.size()];
      buffer += behind;
      const std::string_view placement(buffer.data(), length);
      SCOPED_TRACE(::testing::PrintToString(std::string(placement)));
      ASSERT_EQ(Halvine::hasTripledPawns(placement, common::LineBytes::Padded), tripledOnTheBoard(placement));
    }
  }
  EXPECT_FALSE(Halvine::hasTripledPawns(std::string_view(), common::LineBytes::Padded));
  // Thirty-two 8s run 256 squares past a8: pawns there are far beyond h1,
  // however a byte-wide square number would wrap.
  const std::string farBeyond = std::string(32, '8') + "P7P7P" + behind;
  EXPECT_FALSE(Halvine::hasTripledPawns(std::string_view(farBeyond.data(), 37), common::LineBytes::Padded));
}

}  // namespace
