// Quorley run as a user runs it: every byte it prints and writes.
#include <map>
#include <string>
#include <vector>

#include "e2e/sandbox.h"

namespace {

using e2e::crlf;
using e2e::ended;
using e2e::sameFiles;
using e2e::Sandbox;

const std::string kUsage = crlf({"\nQuorley 1.01", "\nsyntax: Quorley filename.epd min_pawn_difference",
                                 "\nexample: Quorley alpha.epd 1", "\nexample: Quorley alpha.epd 5",
                                 "\noutput: outPD.epd, excludePD.epd"});
// The misspelt "outIut" is what users of Quorley have always seen.
const std::string kConflict = crlf({"\nInput filename conflicts with an outIut filename."});
const std::string kNumberFormat = crlf({"\nNumberFormat error!", "line number 0", ""});
const std::string kNotFound =
    crlf({"\nFileNotFound exception!", "Check that correct filename is an input parameter."});
const std::string kOutOfRange = crlf({"\nInvalid minimun Pawn Difference. Must be from 1 to 8."});

std::string report(const std::string& argument, int numRecords, int keepCount1, int keepCount2) {
  return crlf({"\nNumber of records in " + argument + " is " + std::to_string(numRecords),
               "\nNumber of records in outPD.epd is " + std::to_string(keepCount1),
               "\nNumber of records in excludePD.epd is " + std::to_string(keepCount2),
               "\nfinished: be sure to rename/copy outPD.epd and excludePD.epd"});
}

std::string rank(char pawn, int count) {
  if (count == 0) return "8";
  return std::string(count, pawn) + (count < 8 ? std::to_string(8 - count) : "");
}

/// A record with `white` pawns on the second rank and `black` on the seventh.
std::string position(int white, int black) {
  return "4k3/" + rank('p', black) + "/8/8/8/8/" + rank('P', white) + "/4K3 w - -";
}

TEST(Quorley, ADifferenceOfTheMinimumIsEnoughWhicheverSideLeads) {
  for (int minimum = 1; minimum <= 8; ++minimum) {
    SCOPED_TRACE("minimum " + std::to_string(minimum));
    Sandbox box;
    const std::string input = crlf({position(minimum - 1, 0), position(minimum, 0), position(0, minimum - 1),
                                    position(0, minimum), position(minimum, minimum)});
    box.write("in.epd", input);
    e2e::Outcome outcome = box.run(QUORLEY, {"in.epd", std::to_string(minimum)});
    EXPECT_TRUE(ended(outcome, 0, report("in.epd", 5, 2, 3)));
    EXPECT_TRUE(
        sameFiles(box.files(), {{"in.epd", input},
                                {"outPD.epd", crlf({position(minimum, 0), position(0, minimum)})},
                                {"excludePD.epd", crlf({position(minimum - 1, 0), position(0, minimum - 1),
                                                        position(minimum, minimum)})}}));
  }
}

struct Case {
  const char* name;
  std::string minimum;
  std::string input;
  std::string outPD;
  std::string excludePD;
  int numRecords, keepCount1, keepCount2;
};

TEST(Quorley, SortsRecordsByTheirPawnDifference) {
  const std::vector<Case> cases = {
      {"empty input", "1", "", "", "", 0, 0, 0},
      {"pawns after the placement do not count", "1",
       "8/8/8/8/8/8/8/8 PPP PP P\n" + position(3, 0) + " id \"ppp\";\n",
       crlf({position(3, 0) + " id \"ppp\";"}), crlf({"8/8/8/8/8/8/8/8 PPP PP P"}), 2, 1, 1},
      // Nine pawns beyond h1 and twelve with no ranks at all: the placement
      // is read as text, never laid out on a board.
      {"every P and p counts, however many and wherever", "8",
       "8/8/8/8/8/8/8/8/PPPPPPPPP w - -\nppppppppppppP b - -\n",
       crlf({"8/8/8/8/8/8/8/8/PPPPPPPPP w - -", "ppppppppppppP b - -"}), "", 2, 2, 0},
      {"blank and short lines are counted and written nowhere", "1",
       "\n \t \n\xEF\xBB\xBF\nPPP w -\nPPP\n" + position(1, 0) + "\n", crlf({position(1, 0)}), "", 6, 1, 0},
      // The mark is removed after the trim, and nothing is trimmed again.
      {"records lose their ends and a mark, and keep all other spacing", "1",
       "\t 8/8/8/8/8/8/PPP5/8\tw  -   - bm Kf1;\t \r\n\xEF\xBB\xBF  " + position(0, 0) + "\r\n",
       crlf({"8/8/8/8/8/8/PPP5/8\tw  -   - bm Kf1;"}), crlf({"  " + position(0, 0)}), 2, 1, 1},
      // A fraction is cut off, never rounded.
      {"8.9 is taken as 8", "8.9", crlf({position(7, 0), position(0, 8)}), crlf({position(0, 8)}),
       crlf({position(7, 0)}), 2, 1, 1},
      {"2.5 is taken as 2", "2.5", crlf({position(1, 0), position(2, 0)}), crlf({position(2, 0)}),
       crlf({position(1, 0)}), 2, 1, 1},
      // More nines than a double holds: the value is 1 exactly, not below it.
      {"0. and seventeen nines is 1", "0.99999999999999999", crlf({position(0, 0), position(0, 1)}),
       crlf({position(0, 1)}), crlf({position(0, 0)}), 2, 1, 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    box.write("in.epd", row.input);
    e2e::Outcome outcome = box.run(QUORLEY, {"in.epd", row.minimum});
    EXPECT_TRUE(ended(outcome, 0, report("in.epd", row.numRecords, row.keepCount1, row.keepCount2)));
    EXPECT_TRUE(sameFiles(
        box.files(), {{"in.epd", row.input}, {"outPD.epd", row.outPD}, {"excludePD.epd", row.excludePD}}));
  }
}

TEST(Quorley, ReportShowsTheArgumentAsTyped) {
  Sandbox box;
  box.makeFolder("Sub");
  box.write("Sub/Games\xE9.EPD", position(3, 0) + "\n\n" + position(1, 1) + "\n");
  e2e::Outcome outcome = box.run(QUORLEY, {"./Sub/Games\xE9.EPD", "3"});
  EXPECT_TRUE(ended(outcome, 0, report("./Sub/Games\xE9.EPD", 3, 1, 1)));
}

TEST(Quorley, StopsInOrderAndTouchesOnlyTheOutputsItHasReached) {
  // Checked in this order: the argument count, the input name, the number's
  // syntax; then the outputs are created and the input opened; the number's
  // range comes last. A stop before the outputs leaves every file as it was,
  // the range stop comes after both were emptied.
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    bool outputsEmptied;
  };
  const std::vector<Row> rows = {
      {"one argument", {"in.epd"}, kUsage, false},
      {"three arguments", {"in.epd", "1", "1"}, kUsage, false},
      {"an output name in another case, whatever the number", {"OutPd.EPD", "abc"}, kConflict, false},
      {"the other output name in another case", {"excludepd.epd", "1"}, kConflict, false},
      {"letters as the number", {"in.epd", "abc"}, kNumberFormat, false},
      {"letters as the number with a missing input", {"missing.epd", "abc"}, kNumberFormat, false},
      {"letters as the number with an output as input", {"./outPD.epd", "abc"}, kNumberFormat, false},
      // Names that pass the text test but lead to an output file: refused
      // before the outputs are created, which would empty the input.
      {"a path to an output, with a number out of range", {"./outPD.epd", "9"}, kConflict, false},
      {"a symbolic link to an output", {"soft.epd", "1"}, kConflict, false},
      {"the file an output name links to", {"kept.epd", "1"}, kConflict, false},
      {"a hard link to that file", {"hard.epd", "1"}, kConflict, false},
      {"a minimum of 9", {"in.epd", "9"}, kOutOfRange, true},
      {"a minimum of 0", {"in.epd", "0"}, kOutOfRange, true},
      {"a minimum of -3", {"in.epd", "-3"}, kOutOfRange, true},
      {"0.9, cut to 0", {"in.epd", "0.9"}, kOutOfRange, true},
      {"1e10, beyond 32 bits", {"in.epd", "1e10"}, kOutOfRange, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    box.write("in.epd", position(3, 0) + "\n");
    box.write("outPD.epd", "earlier output\r\n");
    box.symlink("outPD.epd", "soft.epd");
    box.write("kept.epd", "earlier exclusions\r\n");
    box.symlink("kept.epd", "excludePD.epd");
    box.hardLink("kept.epd", "hard.epd");
    auto expected = box.files();
    // Every name but the input's leads to one of the two outputs.
    if (row.outputsEmptied) {
      for (auto& [name, bytes] : expected) {
        if (name != "in.epd") bytes = "";
      }
    }
    e2e::Outcome outcome = box.run(QUORLEY, row.args);
    EXPECT_TRUE(ended(outcome, 1, row.out));
    EXPECT_TRUE(sameFiles(box.files(), expected));
  }
}

TEST(Quorley, FileNotFoundLeavesTheFilesItHadNotReached) {
  // outPD.epd is created first, then excludePD.epd, and only then is the
  // input opened; a minimum out of range is found out only after that.
  struct Row {
    const char* name;
    std::string folder;
    std::vector<std::string> args;
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
  };
  const std::string input = position(3, 0) + "\n";
  const std::vector<Row> rows = {
      {"missing input with a minimum out of range",
       "",
       {"missing.epd", "9"},
       {{"in.epd", input}},
       {{"in.epd", input}, {"outPD.epd", ""}, {"excludePD.epd", ""}}},
      {"a folder as input",
       "folder.epd",
       {"folder.epd", "1"},
       {{"in.epd", input}, {"outPD.epd", "old\r\n"}},
       {{"in.epd", input}, {"outPD.epd", ""}, {"excludePD.epd", ""}}},
      {"a folder named outPD.epd",
       "outPD.epd",
       {"in.epd", "1"},
       {{"in.epd", input}, {"excludePD.epd", "old\r\n"}},
       {{"in.epd", input}, {"excludePD.epd", "old\r\n"}}},
      {"a folder named excludePD.epd",
       "excludePD.epd",
       {"in.epd", "1"},
       {{"in.epd", input}, {"outPD.epd", "old\r\n"}},
       {{"in.epd", input}, {"outPD.epd", ""}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    for (const auto& [name, bytes] : row.before) box.write(name, bytes);
    if (!row.folder.empty()) box.makeFolder(row.folder);
    e2e::Outcome outcome = box.run(QUORLEY, row.args);
    EXPECT_TRUE(ended(outcome, 1, kNotFound));
    EXPECT_TRUE(sameFiles(box.files(), row.after));
  }
}

TEST(Quorley, AFullDiskIsAFailureNotASuccess) {
  struct Row {
    std::string output;
    std::string record;
    std::size_t lines;
  };
  // One record sits in the buffer until the close; twenty thousand fill it
  // many times over.
  const std::vector<Row> rows = {
      {"outPD.epd", position(1, 0), 1},
      {"excludePD.epd", position(0, 0), 20000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.output);
    Sandbox box;
    std::string input;
    for (std::size_t i = 0; i < row.lines; ++i) input += row.record + "\n";
    box.write("in.epd", input);
    box.symlink("/dev/full", row.output);
    e2e::Outcome outcome = box.run(QUORLEY, {"in.epd", "1"});
    EXPECT_TRUE(
        ended(outcome, 1, "",
              "Exception in thread \"main\" WriteError: " + row.output + ": No space left on device\r\n"));
  }
}

}  // namespace
