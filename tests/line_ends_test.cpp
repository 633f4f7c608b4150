// The line-end count, wide and plain, above all where a CR LF pair or a lone
// CR falls on the edge of a 64-byte group or between two blocks.
#include "common/line_ends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

using Counter = std::int64_t (*)(std::string_view, bool&);

struct Path {
  const char* name;
  Counter count;
};

// On x86-64 countLineEnds is the SSE2 path; the plain one is tested there too,
// since other processors depend on it.
const Path kPaths[] = {{"countLineEnds", common::countLineEnds},
                       {"countLineEndsPlain", common::countLineEndsPlain}};

// The rules read straight: a line end is an LF or a CR, and a CR LF pair is
// one line end, so the LF of a pair is stepped over.
std::int64_t referenceCount(std::string_view bytes, bool afterCr) {
  std::size_t i = afterCr && !bytes.empty() && bytes[0] == '\n' ? 1 : 0;
  std::int64_t count = 0;
  for (; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    ++count;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  return count;
}

std::string repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

TEST(CountLineEnds, CountsEachLineEndOnceWhereverItFalls) {
  struct Case {
    const char* name;
    std::string bytes;
    bool afterCr;  // whether a CR came just before the bytes
    std::int64_t expected;
  };
  const std::vector<Case> cases = {
      {"nothing", "", false, 0},
      {"LF", "\n", false, 1},
      {"CR", "\r", false, 1},
      {"CR LF is one line end", "\r\n", false, 1},
      {"LF CR is two", "\n\r", false, 2},
      {"CR CR LF is two", "\r\r\n", false, 2},
      {"CR LF LF is two", "\r\n\n", false, 2},
      // The count is of line ends: a last line without one is the reader's.
      {"no line end", "abc", false, 0},
      {"lines between line ends", "ab\ncd\r\nef\rgh", false, 3},
      // A signed or masked comparison would take these for CR or LF.
      {"CR and LF with the high bit set", "\x8D\x8A\x8D\x8A", false, 0},
      {"NUL and the control bytes beside CR and LF", "\0\t\v\f\x0E"s, false, 0},
      {"bytes of 128 and over around line ends", "\xFF\r\xFF\n\x80\r\n\x80", false, 3},
      // Runs that set every bit of a 64-byte group, and carry a CR out of
      // each group into the next.
      {"a long run of CR", std::string(130, '\r'), false, 130},
      {"a long run of LF", std::string(130, '\n'), false, 130},
      {"a long run of CR LF", repeat("\r\n", 65), false, 65},
      // An LF, 64 CR LF pairs a byte off those of the run before, and a CR.
      {"a long run of LF CR", repeat("\n\r", 65), false, 66},
      // The CR before the bytes was counted already, with the earlier block.
      {"a CR before, nothing", "", true, 0},
      {"a CR before, then its LF", "\n", true, 0},
      {"a CR before, then its LF and an LF", "\n\n", true, 1},
      {"a CR before, then another line", "a\n", true, 1},
      {"a CR before, then a CR LF pair", "\r\n", true, 1},
      {"a CR before, then CRs", std::string(70, '\r'), true, 70},
  };
  for (const Case& row : cases) {
    // Text before the row moves it across a 64-byte group edge: a prefix of
    // 63 puts a pair's CR last in one group and its LF first in the next, and
    // with no suffix a lone CR last in the bytes. The suffix of 70 keeps the
    // row out of the tail that the wide path leaves to the plain one.
    const std::size_t lastPrefix = row.afterCr ? 0 : 130;
    for (std::size_t prefix = 0; prefix <= lastPrefix; ++prefix) {
      for (std::size_t suffix : {std::size_t{0}, std::size_t{70}}) {
        const std::string bytes = std::string(prefix, 'a') + row.bytes + std::string(suffix, 'a');
        for (const Path& path : kPaths) {
          SCOPED_TRACE(std::string(row.name) + ", prefix " + std::to_string(prefix) + ", suffix " +
                       std::to_string(suffix) + ", " + path.name);
          bool afterCr = row.afterCr;
          EXPECT_EQ(path.count(bytes, afterCr), row.expected);
          EXPECT_EQ(afterCr, bytes.empty() ? row.afterCr : bytes.back() == '\r');
        }
      }
    }
  }
}

// Random mixes, dense and sparse in line ends, counted whole and in pieces of
// random lengths, so that pieces end on every byte of a group, on CRs and
// between the CR and the LF of a pair.
TEST(CountLineEnds, AgreesWithTheRulesOnRandomBytesInAnyPieces) {
  std::mt19937 random(20250301);
  const std::string others = "a\x8D\x8A\0\xFF "s;
  for (int round = 0; round < 2000; ++round) {
    const std::size_t length = round < 1000 ? round % 260 : random() % 5000;
    const unsigned lineEndShare = random() % 4 == 0 ? 2 : 50;  // in hundredths
    std::string bytes(length, ' ');
    for (char& byte : bytes) {
      if (random() % 100 < lineEndShare) {
        byte = random() % 2 ? '\r' : '\n';
      } else {
        byte = others[random() % others.size()];
      }
    }
    const bool afterCrBefore = random() % 2;
    const std::int64_t expected = referenceCount(bytes, afterCrBefore);
    const bool expectedAfterCr = bytes.empty() ? afterCrBefore : bytes.back() == '\r';

    for (const Path& path : kPaths) {
      SCOPED_TRACE("input #" + std::to_string(round) + " of " + std::to_string(length) + " bytes, " +
                   path.name);
      bool afterCr = afterCrBefore;
      EXPECT_EQ(path.count(bytes, afterCr), expected);
      EXPECT_EQ(afterCr, expectedAfterCr);

      afterCr = afterCrBefore;
      std::int64_t piecewise = 0;
      for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t piece = std::min<std::size_t>(random() % 150, bytes.size() - at);
        piecewise += path.count(std::string_view(bytes).substr(at, piece), afterCr);
        at += piece;
      }
      EXPECT_EQ(piecewise, expected);
      EXPECT_EQ(afterCr, expectedAfterCr);
    }
  }
}

}  // namespace
