// Halvine run as a user runs it: every byte it prints and writes.
#include <map>
#include <string>
#include <vector>

#include "e2e/sandbox.h"

namespace {

using e2e::crlf;
using e2e::ended;
using e2e::sameFiles;
using e2e::Sandbox;

// Printed when the argument count is not one. Each piece ends in CRLF, and a leading "\n" puts a
// blank line before it.
const std::string kUsage =
    crlf({"\nHalvine.exe 1.00", "\nsyntax: Halvine filename.epd", "\noutput: outTP.epd, excludeTP.epd"});
const std::string kConflict = crlf({"\nInput filename conflicts with an output filename."});
// Unlike the other messages, this one has no blank line before it.
const std::string kNotFound = crlf({"File not found!"});

// The success report names the input exactly as it was typed on the command line. The counts are
// those of the Case rows.
std::string report(const std::string& argument, int numin, int numout1, int numout2) {
  return crlf({"\nNumber of records in " + argument + " = " + std::to_string(numin),
               "\nNumber of records in outTP.epd = " + std::to_string(numout1),
               "\nNumber of records in excludeTP.epd = " + std::to_string(numout2),
               "\nfinished: be sure to rename/copy outTP.epd, excludeTP.epd"});
}

// White pawns on c4, c3 and c2; black pawns on f7, f6 and f5.
const std::string kWhiteTripled = "4k3/8/8/8/2P5/2P5/2P5/4K3 w - -";
// Black is to move, with pawns on f7, f6 and f5, so a tripled file is found for either colour.
const std::string kBlackTripled = "4k3/5p2/5p2/5p2/8/8/8/4K3 b - -";
// Has no pawns at all, so it always lands in excludeTP.epd.
const std::string kNoPawns = "4k3/8/8/8/8/8/8/4K3 w - -";

// One row per input. outTP and excludeTP hold the exact expected bytes with CRLF endings, and the
// three counts feed report().
struct Case {
  const char* name;
  std::string input;
  std::string outTP;
  std::string excludeTP;
  int numin, numout1, numout2;
};

TEST(Halvine, SortsRecordsByTripledPawns) {
  // In the blank-line row, six input lines give numin 3, numout1 2 and numout2 1. The three blank
  // lines, including the one holding only a byte-order mark, still leave empty CRLF lines in
  // outTP.epd, but they are not counted.
  const std::vector<Case> cases = {
      {"empty input", "", "", "", 0, 0, 0},
      {"three pawns on a file, of either colour", kWhiteTripled + "\n" + kBlackTripled + "\n",
       crlf({kWhiteTripled, kBlackTripled}), "", 2, 2, 0},
      // The colours are counted apart, and three pawns on one rank are not
      // on one file.
      {"two of each colour on a file, three on a rank",
       "4k3/8/2p5/2p5/2P5/2P5/8/4K3 w - -\n4k3/8/8/8/8/8/PPP5/4K3 w - -\n", "",
       crlf({"4k3/8/2p5/2p5/2P5/2P5/8/4K3 w - -", "4k3/8/8/8/8/8/PPP5/4K3 w - -"}), 2, 0, 2},
      {"ranks 8 and 1 count", "P7/P7/P7/8/8/8/8/8 w - -\n8/8/8/8/8/7p/7p/7p b - -\n",
       crlf({"P7/P7/P7/8/8/8/8/8 w - -", "8/8/8/8/8/7p/7p/7p b - -"}), "", 2, 2, 0},
      {"five and eight pawns on a file", "8/p7/p7/p7/p7/p7/8/8 b - -\nP7/P7/P7/P7/P7/P7/P7/P7 w - -\n",
       crlf({"8/p7/p7/p7/p7/p7/8/8 b - -", "P7/P7/P7/P7/P7/P7/P7/P7 w - -"}), "", 2, 2, 0},
      {"tripled on two files and of both colours, written once", "8/8/8/8/P6p/P6p/P6p/8 w - -\n",
       crlf({"8/8/8/8/P6p/P6p/P6p/8 w - -"}), "", 1, 1, 0},
      // A "/" does not move to the next rank, so P/P/P stands on a8, b8 and
      // c8; the digits of P7P7P do move, onto a8, a7 and a6.
      {"only digits move down the board", "P/P/P w - -\nP7P7P w - -\n", crlf({"P7P7P w - -"}),
       crlf({"P/P/P w - -"}), 2, 1, 1},
      // \xD0 and \xF0 are P and p with the top bit set.
      {"nothing but P and p is a pawn",
       "2B5/2b5/2Q5/2q5/2K5/2k5/2R5/2n5 w - -\n7\xD0/7\xD0/7\xD0/8/8/7\xF0/7\xF0/7\xF0 w - -\n", "",
       crlf({"2B5/2b5/2Q5/2q5/2K5/2k5/2R5/2n5 w - -", "7\xD0/7\xD0/7\xD0/8/8/7\xF0/7\xF0/7\xF0 w - -"}), 2, 0,
       2},
      // Pawns on h2 and h1; the two described after h1 are off the board.
      {"what lies beyond h1 is dropped", "8/8/8/8/8/8/7p/7p7p7p b - -\n", "",
       crlf({"8/8/8/8/8/8/7p/7p7p7p b - -"}), 1, 0, 1},
      {"a line of one to three fields has no placement", "P7P7P w -\nP7P7P\n", "",
       crlf({"P7P7P w -", "P7P7P"}), 2, 0, 2},
      {"blank lines become empty lines of outTP.epd, in their place",
       "\n" + kWhiteTripled + "\n \t \n" + kNoPawns + "\n\xEF\xBB\xBF\n" + kBlackTripled + "\n",
       crlf({"", kWhiteTripled, "", "", kBlackTripled}), crlf({kNoPawns}), 3, 2, 1},
      {"records lose their ends but keep their inner spacing",
       "  \t4k3/8/8/8/2P5/2P5/2P5/4K3\tw  -   - bm Kd2; \t\r\n8/8/8/8/8/8/8/8 b - -  c0 \"x\";\r",
       crlf({"4k3/8/8/8/2P5/2P5/2P5/4K3\tw  -   - bm Kd2;"}), crlf({"8/8/8/8/8/8/8/8 b - -  c0 \"x\";"}), 2,
       1, 1},
      // The mark is removed after the trim, and nothing is trimmed again.
      {"blanks after a byte-order mark stay",
       "\xEF\xBB\xBF  " + kWhiteTripled + "\n\xEF\xBB\xBF\t" + kNoPawns + "\n", crlf({"  " + kWhiteTripled}),
       crlf({"\t" + kNoPawns}), 2, 1, 1},
  };
  // Each case gets a fresh sandbox, so no output from an earlier case can leak into the
  // comparison.
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    // The input uses LF endings, so a CRLF in an expected output is the program's own.
    box.write("in.epd", row.input);
    e2e::Outcome outcome = box.run(HALVINE, {"in.epd"});
    EXPECT_TRUE(ended(outcome, 0, report("in.epd", row.numin, row.numout1, row.numout2)));
    // The expected map lists exactly the input and the two outputs.
    EXPECT_TRUE(sameFiles(
        box.files(), {{"in.epd", row.input}, {"outTP.epd", row.outTP}, {"excludeTP.epd", row.excludeTP}}));
  }
}

// Both outputs already exist with other content. outTP.epd is rewritten with the one new record,
// and excludeTP.epd is emptied even though no record goes to it.
TEST(Halvine, ReplacesTheOutputsOfAnEarlierRun) {
  Sandbox box;
  box.write("in.epd", kWhiteTripled + "\n");
  box.write("outTP.epd", crlf({kBlackTripled, kBlackTripled}));
  box.write("excludeTP.epd", crlf({kNoPawns}));
  e2e::Outcome outcome = box.run(HALVINE, {"in.epd"});
  EXPECT_TRUE(ended(outcome, 0, report("in.epd", 1, 1, 0)));
  EXPECT_TRUE(sameFiles(
      box.files(),
      {{"in.epd", kWhiteTripled + "\n"}, {"outTP.epd", crlf({kWhiteTripled})}, {"excludeTP.epd", ""}}));
}

TEST(Halvine, ReportShowsTheArgumentAsTyped) {
  Sandbox box;
  box.makeFolder("Sub");
  // A subfolder, an upper-case extension and a byte above 0x7F in the name. The blank line between
  // the two records is not counted, so numin is 2.
  box.write("Sub/Games\xE9.EPD", kWhiteTripled + "\n\n" + kNoPawns + "\n");
  e2e::Outcome outcome = box.run(HALVINE, {"./Sub/Games\xE9.EPD"});
  EXPECT_TRUE(ended(outcome, 0, report("./Sub/Games\xE9.EPD", 2, 1, 1)));
}

// Every refusal exits with status 1 and leaves the sandbox exactly as the snapshot taken before
// the run.
TEST(Halvine, RefusesItsCommandLineBeforeTouchingAnyFile) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Row> rows = {
      {"no argument", {}, kUsage},
      {"two arguments", {"in.epd", "in.epd"}, kUsage},
      {"the first output name in another case", {"outtp.EPD"}, kConflict},
      {"the second output name in another case", {"ExcludeTP.Epd"}, kConflict},
      // Names that pass the text test but lead to an output file.
      {"a path to an output", {"./outTP.epd"}, kConflict},
      {"a symbolic link to an output", {"soft.epd"}, kConflict},
      {"the file an output name links to", {"kept.epd"}, kConflict},
      {"a hard link to that file", {"hard.epd"}, kConflict},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    box.write("in.epd", kWhiteTripled + "\n");
    // outTP.epd is a regular file. soft.epd links to it by name, and excludeTP.epd is a symbolic
    // link to kept.epd, which hard.epd shares by a hard link.
    box.write("outTP.epd", "earlier output\r\n");
    box.symlink("outTP.epd", "soft.epd");
    box.write("kept.epd", "earlier exclusions\r\n");
    box.symlink("kept.epd", "excludeTP.epd");
    box.hardLink("kept.epd", "hard.epd");
    // Taken after every link is made, so any truncation through a link shows up as a difference.
    const auto before = box.files();
    e2e::Outcome outcome = box.run(HALVINE, row.args);
    EXPECT_TRUE(ended(outcome, 1, row.out));
    EXPECT_TRUE(sameFiles(box.files(), before));
  }
}

// Each row fails with the same message. The files that differ between before and after show how
// far the opening order got.
TEST(Halvine, FileNotFoundLeavesTheOutputsItHadNotReached) {
  // The input is opened first, then outTP.epd, then excludeTP.epd.
  struct Row {
    const char* name;
    std::string folder;
    std::string argument;
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
  };
  const std::string input = kWhiteTripled + "\n";
  // A missing input or a folder as input stops the run before either output is touched. A folder
  // named excludeTP.epd stops it only after outTP.epd was opened, which empties its old content.
  const std::vector<Row> rows = {
      {"missing input",
       "",
       "missing.epd",
       {{"in.epd", input}, {"excludeTP.epd", "old\r\n"}},
       {{"in.epd", input}, {"excludeTP.epd", "old\r\n"}}},
      {"a folder as input",
       "folder.epd",
       "folder.epd",
       {{"in.epd", input}, {"excludeTP.epd", "old\r\n"}},
       {{"in.epd", input}, {"excludeTP.epd", "old\r\n"}}},
      {"a folder named outTP.epd",
       "outTP.epd",
       "in.epd",
       {{"in.epd", input}, {"excludeTP.epd", "old\r\n"}},
       {{"in.epd", input}, {"excludeTP.epd", "old\r\n"}}},
      {"a folder named excludeTP.epd",
       "excludeTP.epd",
       "in.epd",
       {{"in.epd", input}, {"outTP.epd", "old\r\n"}},
       {{"in.epd", input}, {"outTP.epd", ""}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    // The prepared files are written first, then the folder is made.
    for (const auto& [name, bytes] : row.before) box.write(name, bytes);
    if (!row.folder.empty()) box.makeFolder(row.folder);
    e2e::Outcome outcome = box.run(HALVINE, {row.argument});
    EXPECT_TRUE(ended(outcome, 1, kNotFound));
    EXPECT_TRUE(sameFiles(box.files(), row.after));
  }
}

// /dev/full takes the place of one output, so every write to it fails with "No space left on
// device".
TEST(Halvine, AFullDiskIsAFailureNotASuccess) {
  struct Row {
    std::string output;
    std::string record;
    std::size_t lines;
  };
  // One record sits in the buffer until the close; twenty thousand fill it
  // many times over.
  const std::vector<Row> rows = {
      {"outTP.epd", kWhiteTripled, 1},
      {"excludeTP.epd", kNoPawns, 20000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.output);
    Sandbox box;
    std::string input;
    for (std::size_t i = 0; i < row.lines; ++i) input += row.record + "\n";
    box.write("in.epd", input);
    box.symlink("/dev/full", row.output);
    e2e::Outcome outcome = box.run(HALVINE, {"in.epd"});
    // A failed write is a status of 1 with nothing on stdout and a CRLF-ended line on stderr
    // naming the output.
    EXPECT_TRUE(
        ended(outcome, 1, "",
              "Exception in thread \"main\" WriteError: " + row.output + ": No space left on device\r\n"));
  }
}

// Losing stdout's reader must not change the status, add text on stderr, or cut the outputs short.
TEST(Halvine, AGoneReaderOfStdoutDoesNotStopTheRun) {
  Sandbox box;
  const std::string input = kWhiteTripled + "\n\n" + kNoPawns + "\n";
  box.write("in.epd", input);
  e2e::Outcome outcome = box.runWithBrokenStdout(HALVINE, {"in.epd"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  // The blank middle line of the input becomes the empty second line of outTP.epd.
  EXPECT_TRUE(sameFiles(
      box.files(),
      {{"in.epd", input}, {"outTP.epd", crlf({kWhiteTripled, ""})}, {"excludeTP.epd", crlf({kNoPawns})}}));
}

}  // namespace
