// The EPD line front end: trim and mark, fields, board; and the few rule
// cases that are clearest on a board built by hand.
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/en_passant.h"
#include "epd/board.h"
#include "epd/fields.h"
#include "epd/input_line.h"
#include "quorley/pawn_difference.h"

namespace {

using namespace std::string_literals;

const std::string kMark = "\xEF\xBB\xBF";

struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(TrimLine, RemovesCodesUpTo32AtBothEndsOnly) {
  // Every code alone at both ends: 0 to 32 go, 33 to 255 stay. Codes from 128
  // on are negative as a plain char, the place a trim would go wrong.
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const std::string c(1, static_cast<char>(code));
    EXPECT_EQ(epd::trimLine(c + "a b" + c), code <= 32 ? "a b" : c + "a b" + c);
  }

  const std::vector<TextCase> cases = {
      {"mixed runs at both ends",
       "\0\t \f\x1f"
       "r w - -\v \r\n\0"s,
       "r w - -"},
      {"inner separators stay", "r \t w\0-"s, "r \t w\0-"s},
      {"nothing but trimmed codes", " \t\f\0\x01"s, ""},
      {"empty", "", ""},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(epd::trimLine(row.input), row.expected);
  }
}

TEST(RemoveByteOrderMark, RemovesOneMarkAtTheStart) {
  const std::vector<TextCase> cases = {
      {"mark before a record", kMark + "r w - -", "r w - -"},
      {"the mark alone", kMark, ""},
      {"its first two bytes alone are too short to test", "\xEF\xBB", "\xEF\xBB"},
      {"blanks behind the mark stay", kMark + "  r w - -", "  r w - -"},
      {"a second mark stays", kMark + kMark + "r", kMark + "r"},
      {"a different third byte",
       "\xEF\xBB\xBE"
       "r",
       "\xEF\xBB\xBE"
       "r"},
      {"a mark inside the line", "r " + kMark, "r " + kMark},
      {"empty", "", ""},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(epd::removeByteOrderMark(row.input), row.expected);
  }
}

TEST(SplitFields, CutsFourFieldsAndTheRest) {
  struct Case {
    const char* name;
    std::string line;
    std::string T1, T2, T3, T4, TN;
  };
  const std::vector<Case> cases = {
      {"exactly four fields", "8/8 w KQ e3", "8/8", "w", "KQ", "e3", ""},
      {"further fields get one blank each", "8/8 w  KQ\te3   f5\t \tf6", "8/8", "w", "KQ", "e3", " f5 f6"},
      {"LF, CR and FF separate too", "8/8\nw\rKQ\fe3\nf5", "8/8", "w", "KQ", "e3", " f5"},
      // Blanks behind a byte-order mark survive the trim.
      {"separators at the start", "  \t8/8 w KQ e3", "8/8", "w", "KQ", "e3", ""},
      {"VT and NUL belong to their fields", "8\v8 w\0b KQ e3 f\v5"s, "8\v8", "w\0b"s, "KQ", "e3", " f\v5"},
      {"a no-break space belongs to its field", "8/8\xA0w b KQ e3", "8/8\xA0w", "b", "KQ", "e3", ""},
      {"three fields leave all five empty", "8/8 w KQ", "", "", "", "", ""},
      {"one field leaves all five empty", "8/8", "", "", "", "", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // One record for every line, as in a reading loop: nothing of the line
    // before may survive.
    epd::EpdRecord record{"stale", "stale", "stale", "stale", "stale"};
    std::string TN = "stale";
    epd::splitFields(row.line, record);
    epd::buildTN(record, TN);
    EXPECT_EQ(record.T1, row.T1);
    EXPECT_EQ(record.T2, row.T2);
    EXPECT_EQ(record.T3, row.T3);
    EXPECT_EQ(record.T4, row.T4);
    EXPECT_EQ(TN, row.TN);
    EXPECT_EQ(epd::placementField(row.line), row.T1);
  }
}

// Most lines are cut from one mask of their first 64 characters, the rest
// field by field; compare both, on exact and on padded lines, with a plain
// split at every length around and beyond that window, with fields of every length, separators in runs,
// control characters that are no separators and bytes of 128 and above.
TEST(SplitFields, AgreesWithAPlainSplitAtEveryLength) {
  const std::string fieldCharacters = "aP/1\v\x00\x1F\x21\xA0\xE0"s;
  const std::string separators = " \t\n\r\f";
  std::mt19937 random(7);
  for (std::size_t length = 0; length <= 150; ++length) {
    for (int round = 0; round < 60; ++round) {
      // Sparse separators make long fields that cross the 64th character.
      const unsigned separatorChance = 2 + random() % 30;
      std::string line;
      for (std::size_t i = 0; i < length; ++i) {
        line += random() % separatorChance == 0 ? separators[random() % separators.size()]
                                                : fieldCharacters[random() % fieldCharacters.size()];
      }
      std::vector<std::string_view> fields;
      std::size_t fourthEnd = 0;
      for (std::size_t i = 0; i < line.size() && fields.size() < 4;) {
        if (separators.find(line[i]) != std::string::npos) {
          ++i;
          continue;
        }
        const std::size_t begin = i;
        while (i < line.size() && separators.find(line[i]) == std::string::npos) ++i;
        fields.push_back(std::string_view(line).substr(begin, i - begin));
        fourthEnd = i;
      }

      // The padded form may look at the 64 bytes behind the line's start:
      // give it field characters and separators there, which must not count.
      std::string padded = line;
      for (std::size_t i = 0; i < common::kLinePadding; ++i) {
        padded += fieldCharacters[random() % fieldCharacters.size()];
      }
      padded[line.size() + random() % 64] = ' ';
      const std::string_view paddedLine(padded.data(), line.size());

      SCOPED_TRACE(::testing::PrintToString(line));
      for (const auto& [form, text] : {std::pair{epd::LineBytes::Exact, std::string_view(line)},
                                       std::pair{epd::LineBytes::Padded, paddedLine}}) {
        SCOPED_TRACE(form == epd::LineBytes::Exact ? "exact" : "padded");
        epd::EpdRecord record{"stale", "stale", "stale", "stale", "stale"};
        epd::splitFields(text, record, form);
        ASSERT_EQ(epd::placementField(text, form), fields.size() < 4 ? "" : fields[0]);
        if (fields.size() < 4) {
          ASSERT_TRUE(record.T1.empty() && record.T2.empty() && record.T3.empty() && record.T4.empty() &&
                      record.further.empty());
          continue;
        }
        ASSERT_EQ(record.T1, fields[0]);
        ASSERT_EQ(record.T2, fields[1]);
        ASSERT_EQ(record.T3, fields[2]);
        ASSERT_EQ(record.T4, fields[3]);
        ASSERT_EQ(record.further, std::string_view(line).substr(fourthEnd));
        // The views must point into the line itself.
        ASSERT_EQ(record.T1.data() - text.data(), fields[0].data() - line.data());
        ASSERT_EQ(record.further.data(), text.data() + fourthEnd);
      }
    }
  }
}

// A board holding each text of `runs` square by square from its index on;
// every other square 0.
epd::Board boardWith(std::initializer_list<std::pair<int, std::string_view>> runs) {
  epd::Board board{};
  for (const auto& [index, text] : runs) {
    for (std::size_t i = 0; i < text.size(); ++i) board[index + i] = static_cast<unsigned char>(text[i]);
  }
  return board;
}

epd::Board decoded(std::string_view placement) {
  epd::Board board{};
  epd::decodeBoard(placement, board);
  return board;
}

TEST(DecodeBoard, LaysThePlacementOutWithoutValidating) {
  struct Case {
    const char* name;
    std::string placement;
    epd::Board expected;
  };
  const std::vector<Case> cases = {
      {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
       boardWith({{0, "rnbqkbnr"}, {8, "pppppppp"}, {48, "PPPPPPPP"}, {56, "RNBQKBNR"}})},
      // "/" is not a jump to the next rank, so a short rank pulls the rest back.
      {"a rank of seven", "7/pppppppp", boardWith({{7, "pppppppp"}})},
      {"slashes anywhere are passed over", "p/p//p/", boardWith({{0, "ppp"}})},
      {"9 is stored, not counted", "9/pppppppp", boardWith({{0, "9pppppppp"}})},
      {"any other character takes a square", "0-\xA0x", boardWith({{0, "0-\xA0x"}})},
      {"NUL takes a square and leaves it empty", "\0p"s, boardWith({{1, "p"}})},
      {"what lies beyond h1 is dropped", "8/8/8/8/8/8/8/7PQ", boardWith({{63, "P"}})},
      {"a digit that passes h1 ends the decoding", "8/8/8/8/8/8/8/8p", boardWith({})},
      {"empty placement", "", boardWith({})},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(decoded(row.placement), row.expected);
  }
}

// The edge targets have one neighbour each. Taking the index of the
// neighbour as the target's pawn square plus or minus one would wrap around
// to the far end of the next or previous rank, where these pawns stand.
TEST(JudgeEnPassant, EdgeSquaresDoNotWrapAround) {
  struct Case {
    const char* name;
    char color;
    std::string_view T4;
    std::string_view placement;
  };
  const std::vector<Case> cases = {
      {"a6 with a white pawn on h6", 'w', "a6", "8/8/7P/8/8/8/8/8"},
      {"h6 with a white pawn on a4", 'w', "h6", "8/8/8/8/P7/8/8/8"},
      {"a3 with a black pawn on h5", 'b', "a3", "8/8/8/7p/8/8/8/8"},
      {"h3 with a black pawn on a3", 'b', "h3", "8/8/8/8/8/p7/8/8"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Corvane::judgeEnPassant(row.color, row.T4, decoded(row.placement)), Corvane::Verdict::False);
  }
}

// Corvane lays a board out only as far as the judge looks: on random
// placements and every square of ranks 3 and 6, the verdict must be that of
// the whole board.
TEST(JudgeEnPassant, ABoardLaidOutToTheLastSquareJudgedJudgesAlike) {
  const std::string alphabet = "PPPpppp12345678//Kk"s;
  std::mt19937 random(31);
  for (int round = 0; round < 3000; ++round) {
    std::string placement;
    for (std::size_t length = random() % 80; placement.size() < length;) {
      placement += alphabet[random() % alphabet.size()];
    }
    epd::Board part{};
    epd::decodeBoard(placement, part, Corvane::kLastSquareJudged);
    const epd::Board whole = decoded(placement);
    SCOPED_TRACE(placement);
    for (char color : {'w', 'b'}) {
      for (char file = 'a'; file <= 'h'; ++file) {
        const std::string T4 = {file, color == 'w' ? '6' : '3'};
        ASSERT_EQ(Corvane::judgeEnPassant(color, T4, part), Corvane::judgeEnPassant(color, T4, whole));
      }
    }
  }
}

}  // namespace

namespace {

// The pawn count takes sixteen characters at a time, the last sixteen
// overlapping those before; compare it with a plain count on placements of
// every length up to a few blocks, with pawns at every offset and bytes that
// differ from "P" and "p" only in their high bit.
TEST(PawnBalanceDifference, AgreesWithAPlainCountAtEveryOffset) {
  const std::string alphabet = "Pp\xD0\xF0Q1/\x00 \x7F"s;
  std::mt19937 random(7);
  for (std::size_t length = 0; length <= 70; ++length) {
    for (int round = 0; round < 50; ++round) {
      std::string T;
      for (std::size_t i = 0; i < length; ++i) T += alphabet[random() % alphabet.size()];
      std::int64_t white = 0, black = 0;
      for (char c : T) {
        white += c == 'P';
        black += c == 'p';
      }
      SCOPED_TRACE(T);
      ASSERT_EQ(Quorley::pawnBalanceDifference(T), white > black ? white - black : black - white);
    }
  }
}

// A placement of a read line may be looked at 64 characters at a time past
// its end: the pawns there, and those of a placement longer than 64, must be
// counted exactly as a plain count does.
TEST(PawnBalanceDifference, APaddedPlacementCountsOnlyItsOwnPawns) {
  const std::string alphabet = "PPpp\xD0\xF0Q1/\x00 \x7F"s;
  std::mt19937 random(8);
  for (std::size_t length = 0; length <= 150; ++length) {
    for (int round = 0; round < 20; ++round) {
      std::string padded;
      for (std::size_t i = 0; i < length + common::kLinePadding; ++i)
        padded += alphabet[random() % alphabet.size()];
      const std::string_view T(padded.data(), length);
      std::int64_t white = 0, black = 0;
      for (char c : T) {
        white += c == 'P';
        black += c == 'p';
      }
      SCOPED_TRACE(padded);
      ASSERT_EQ(Quorley::pawnBalanceDifference(T, epd::LineBytes::Padded),
                white > black ? white - black : black - white);
    }
  }
}

}  // namespace

namespace {

// The splitter looks at sixteen characters at a time; compare it with a plain
// split of lines of every length up to a few blocks, with separators, control
// characters that are no separators, and bytes of 128 and above at every
// offset.
TEST(FieldSplitter, AgreesWithAPlainSplitAtEveryOffset) {
  const std::string alphabet = "aP/1 \t\n\r\f\v\x00\x1F\x21\xA0\xE0"s;
  std::mt19937 random(11);
  for (std::size_t length = 0; length <= 70; ++length) {
    for (int round = 0; round < 40; ++round) {
      std::string line;
      for (std::size_t i = 0; i < length; ++i) line += alphabet[random() % alphabet.size()];
      std::vector<std::string> expected;
      std::string field;
      for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
          if (!field.empty()) expected.push_back(field);
          field.clear();
        } else {
          field += c;
        }
      }
      if (!field.empty()) expected.push_back(field);

      std::vector<std::string> actual;
      epd::FieldSplitter data(line);
      for (std::string_view next; data.next(next);) actual.emplace_back(next);
      SCOPED_TRACE(::testing::PrintToString(line));
      ASSERT_EQ(actual, expected);
    }
  }
}

// A padded text is searched sixteen characters at a time past its end:
// field characters behind it must not lengthen its last field, and
// separators behind it must not matter either.
TEST(FieldSplitter, APaddedTextSplitsAsAnExactOne) {
  const std::string alphabet = "aP/1 \t\f\v\x00\xA0"s;
  std::mt19937 random(12);
  for (std::size_t length = 0; length <= 70; ++length) {
    for (int round = 0; round < 40; ++round) {
      std::string padded;
      for (std::size_t i = 0; i < length + common::kLinePadding; ++i)
        padded += alphabet[random() % alphabet.size()];
      const std::string_view text(padded.data(), length);
      std::vector<std::string_view> exact, fromPadded;
      epd::FieldSplitter exactData(text);
      for (std::string_view next; exactData.next(next);) exact.push_back(next);
      epd::FieldSplitter paddedData(text, epd::LineBytes::Padded);
      for (std::string_view next; paddedData.next(next);) fromPadded.push_back(next);
      SCOPED_TRACE(::testing::PrintToString(padded));
      ASSERT_EQ(fromPadded, exact);
      ASSERT_EQ(paddedData.rest(), exactData.rest());
    }
  }
}

}  // namespace
