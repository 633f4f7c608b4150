// Corvane run as a user runs it: every byte it prints and writes.
#include <string>
#include <vector>

#include "e2e/sandbox.h"

namespace {

using e2e::crlf;
using e2e::ended;
using e2e::sameFiles;
using e2e::Sandbox;

// The usage text, one string with its lines joined as crlf joins them; the run prints it and exits
// with status 1 whenever the argument count is not one.
const std::string kUsage =
    crlf({"\nCorvane.exe 1.07", "\nsyntax: Corvane filename.epd", "\noutput: outEP.epd, manifest-ep"});
// Printed when the single argument names either output, by text or by the file it leads to; see
// RefusesItsCommandLineBeforeTouchingAnyFile.
const std::string kConflict = crlf({"\nInput filename conflicts with an output filename."});
// Unlike the other messages this one starts with no newline.
const std::string kNotFound = crlf({"File not found!"});

// The whole standard output of a run that ends with status 0. `argument` is echoed as the user
// typed it, so report("in.epd", 1, 1, 1) ends the line "Number of records in in.epd = 1".
std::string report(const std::string& argument, int numin, int numout1, int changeCounter) {
  return crlf({"\nNumber of records in " + argument + " = " + std::to_string(numin),
               "\nNumber of records in outEP.epd = " + std::to_string(numout1),
               "\nNumber of false \"En Passant\" target squares removed = " + std::to_string(changeCounter),
               "\nfinished: be sure to rename/copy outEP.epd, manifest-ep"});
}

// One block of manifest-ep per record whose square was removed: the heading with the line's number
// among all lines, the line as read, and an empty line. The line is logged with leading blanks, a
// leading byte-order mark and trailing blanks and CR dropped; blanks after the mark stay.
std::string entry(int lineNumber, const std::string& line) {
  return crlf({"\nInput Line Number: " + std::to_string(lineNumber), line, ""});
}

// White to move, e6 the target; the pawn that would capture stands where the
// placement puts it.
const std::string kWhiteE6Beside = "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e6";
// No white pawn on d5 or f5, so a capture onto e6 is impossible and the square is false.
const std::string kWhiteE6Alone = "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6";
// Black pawn on d4 beside the white pawn that reached e4, so e3 is genuine.
const std::string kBlackE3Beside = "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3";
// No black pawn on d4 or f4, so e3 is false.
const std::string kBlackE3Alone = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3";

// One run over `input`: the expected contents of both outputs and the three numbers the report
// prints.
struct Case {
  const char* name;
  std::string input;
  std::string outEP;
  std::string manifest;
  int numin, numout1, changeCounter;
};

// A line with a genuine square, or a dash, is copied unchanged but for its end, which is always CR
// LF; a line with a false square is rebuilt with single blanks between fields and counted in
// changeCounter.
TEST(Corvane, CleansEnPassantSquares) {
  const std::vector<Case> cases = {
      {"empty input", "", "", "", 0, 0, 0},
      {"genuine squares are copied with their own spacing",
       kWhiteE6Beside + "  bm Nf3;\n" + kBlackE3Beside + "\t0 1\n",
       crlf({kWhiteE6Beside + "  bm Nf3;", kBlackE3Beside + "\t0 1"}), "", 2, 2, 0},
      {"a false square is rebuilt with single blanks and logged as read",
       "  " + kWhiteE6Alone + "\t hmvc 0;\tfmvn 3; \r\n",
       crlf({"rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq - hmvc 0; fmvn 3;"}),
       entry(1, kWhiteE6Alone + "\t hmvc 0;\tfmvn 3;"), 1, 1, 1},
      {"four fields rebuilt end in the dash", kBlackE3Alone + "\n",
       crlf({"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -"}), entry(1, kBlackE3Alone), 1, 1, 1},
      {"blank lines stay empty lines and still count as line numbers",
       "\n \t \n\xEF\xBB\xBF\n" + kBlackE3Alone + "\n",
       crlf({"", "", "", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -"}), entry(4, kBlackE3Alone),
       1, 1, 1},
      {"a dash is copied whatever the board and side hold", "8/8/8/8/8/8/8/8 x - -  a   b\n",
       crlf({"8/8/8/8/8/8/8/8 x - -  a   b"}), "", 1, 1, 0},
      // Only the first character of the side to move is looked at, and only a
      // small w or b.
      {"a side to move of white counts as w", "8/8/8/3Pp3/8/8/8/8 white - e6\n",
       crlf({"8/8/8/3Pp3/8/8/8/8 white - e6"}), "", 1, 1, 0},
      {"any other side to move removes the square", "8/8/8/3Pp3/8/8/8/8 W - e6\n",
       crlf({"8/8/8/3Pp3/8/8/8/8 W - -"}), entry(1, "8/8/8/3Pp3/8/8/8/8 W - e6"), 1, 1, 1},
      {"black with a square off the third rank removes it quietly",
       "8/8/8/8/3pP3/8/8/8 b - e6\n8/8/8/8/3pP3/8/8/8 b - E3\n",
       crlf({"8/8/8/8/3pP3/8/8/8 b - -", "8/8/8/8/3pP3/8/8/8 b - -"}),
       entry(1, "8/8/8/8/3pP3/8/8/8 b - e6") + entry(2, "8/8/8/8/3pP3/8/8/8 b - E3"), 2, 2, 2},
      // The edge squares have one neighbour each; a pawn of the wrong colour
      // or on the wrong rank does not count.
      {"edge squares",
       "8/8/8/1P6/8/8/8/8 w - a6\n8/8/8/6P1/8/8/8/8 w - h6\n8/8/8/8/1p6/8/8/8 b - a3\n"
       "8/8/8/8/6p1/8/8/8 b - h3\n8/8/8/8/6P1/8/8/8 b - h3\n8/8/8/8/8/6p1/8/8 b - h3\n",
       crlf({"8/8/8/1P6/8/8/8/8 w - a6", "8/8/8/6P1/8/8/8/8 w - h6", "8/8/8/8/1p6/8/8/8 b - a3",
             "8/8/8/8/6p1/8/8/8 b - h3", "8/8/8/8/6P1/8/8/8 b - -", "8/8/8/8/8/6p1/8/8 b - -"}),
       entry(5, "8/8/8/8/6P1/8/8/8 b - h3") + entry(6, "8/8/8/8/8/6p1/8/8 b - h3"), 6, 6, 2},
      {"bytes above 127 pass, blanks behind a mark stay",
       "\xEF\xBB\xBF  8/8/8/8/8/8/8/8 b - e3 id \"\xE9\xA0\";\r",
       crlf({"8/8/8/8/8/8/8/8 b - - id \"\xE9\xA0\";"}),
       entry(1, "  8/8/8/8/8/8/8/8 b - e3 id \"\xE9\xA0\";"), 1, 1, 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    box.write("in.epd", row.input);
    e2e::Outcome outcome = box.run(CORVANE, {"in.epd"});
    // Status 0 and the exact report on standard output, nothing else.
    EXPECT_TRUE(ended(outcome, 0, report("in.epd", row.numin, row.numout1, row.changeCounter)));
    // sameFiles compares the whole folder, so an extra file or a changed input fails the case too.
    EXPECT_TRUE(sameFiles(box.files(),
                          {{"in.epd", row.input}, {"outEP.epd", row.outEP}, {"manifest-ep", row.manifest}}));
  }
}

// The argument keeps its "./" and its non-UTF-8 byte in the report. Three lines give 2 records,
// the blank one not counted, and only the first line's square is false.
TEST(Corvane, ReportShowsTheArgumentAsTyped) {
  Sandbox box;
  box.makeFolder("Sub");
  box.write("Sub/Games\xE9.EPD", kWhiteE6Alone + "\n\n" + kWhiteE6Beside + "\n");
  e2e::Outcome outcome = box.run(CORVANE, {"./Sub/Games\xE9.EPD"});
  EXPECT_TRUE(ended(outcome, 0, report("./Sub/Games\xE9.EPD", 2, 2, 1)));
}

// StopsAtALineItCannotRead reuses this with args[0] as the input file's contents, not as an
// argument.
struct StopCase {
  const char* name;
  std::vector<std::string> args;
  std::string out;
};

// The two links make names that differ from both outputs by text but lead to them; the snapshot
// `before` proves no file was created, emptied or changed.
TEST(Corvane, RefusesItsCommandLineBeforeTouchingAnyFile) {
  const std::vector<StopCase> cases = {
      {"no argument", {}, kUsage},
      {"two arguments", {"in.epd", "in.epd"}, kUsage},
      {"the output name in another case", {"OutEp.EPD"}, kConflict},
      {"the output name itself", {"outEP.epd"}, kConflict},
      // Names that pass the text test but lead to an output file.
      {"a path to the output", {"./outEP.epd"}, kConflict},
      {"manifest-ep, which the text test never compares", {"manifest-ep"}, kConflict},
      {"a hard link to the output", {"hard.epd"}, kConflict},
      {"a symbolic link to the manifest", {"soft.epd"}, kConflict},
  };
  for (const StopCase& row : cases) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    box.write("in.epd", kWhiteE6Alone + "\n");
    box.write("outEP.epd", "earlier output\r\n");
    box.write("manifest-ep", "earlier manifest\r\n");
    box.hardLink("outEP.epd", "hard.epd");
    box.symlink("manifest-ep", "soft.epd");
    const auto before = box.files();
    e2e::Outcome outcome = box.run(CORVANE, row.args);
    EXPECT_TRUE(ended(outcome, 1, row.out));
    EXPECT_TRUE(sameFiles(box.files(), before));
  }
}

// `after` lists the files left; a folder made in place of a name is not among them. A missing
// input leaves manifest-ep untouched, so the input is opened first; a folder as manifest-ep leaves
// outEP.epd created empty, so outEP.epd is opened before manifest-ep.
TEST(Corvane, FileNotFoundLeavesTheOutputsItHadNotReached) {
  struct Row {
    const char* name;
    std::vector<std::string> folders;
    std::string argument;
    std::map<std::string, std::string> after;
  };
  const std::string input = kWhiteE6Alone + "\n";
  const std::vector<Row> rows = {
      {"missing input", {}, "missing.epd", {{"in.epd", input}, {"manifest-ep", "old\r\n"}}},
      {"a folder as input", {"folder.epd"}, "folder.epd", {{"in.epd", input}, {"manifest-ep", "old\r\n"}}},
      {"a folder named outEP.epd", {"outEP.epd"}, "in.epd", {{"in.epd", input}, {"manifest-ep", "old\r\n"}}},
      {"a folder named manifest-ep", {"manifest-ep"}, "in.epd", {{"in.epd", input}, {"outEP.epd", ""}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    box.write("in.epd", input);
    for (const std::string& folder : row.folders) box.makeFolder(folder);
    // manifest-ep gets earlier contents except where a folder takes its name.
    if (row.folders != std::vector<std::string>{"manifest-ep"}) box.write("manifest-ep", "old\r\n");
    e2e::Outcome outcome = box.run(CORVANE, {row.argument});
    EXPECT_TRUE(ended(outcome, 1, kNotFound));
    EXPECT_TRUE(sameFiles(box.files(), row.after));
  }
}

// Fewer than four fields stop the run with the line number, counted over blank lines too, and the
// line trimmed; a square on the wrong rank for white, or a capital one, is an invalid character,
// whereas for black it is removed quietly.
TEST(Corvane, StopsAtALineItCannotRead) {
  const std::vector<StopCase> cases = {
      {"a single word", {"one"}, crlf({"String Index Out of Bounds error!", "line number 1", "one"})},
      {"three fields after a blank line and a good record",
       {"\n" + kWhiteE6Beside + "\n\t a  b c \n"},
       crlf({"String Index Out of Bounds error!", "line number 3", "a  b c"})},
      {"white to move with a square on the third rank",
       {kWhiteE6Beside + "\n8/8/8/8/8/8/8/8 w - e3\n"},
       crlf({"\nInvalid character in line 2"})},
      {"white to move with a capital square",
       {"8/8/8/3Pp3/8/8/8/8 w - E6 bm a1;\n"},
       crlf({"\nInvalid character in line 1"})},
  };
  for (const StopCase& row : cases) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    box.write("in.epd", row.args[0]);
    e2e::Outcome outcome = box.run(CORVANE, {"in.epd"});
    EXPECT_TRUE(ended(outcome, 1, row.out));
  }
}

// outEP.epd leads to /dev/full, where every write fails; the failure must show as status 1 and the
// message on standard error, with no report on standard output.
TEST(Corvane, AFullDiskIsAFailureNotASuccess) {
  // Small enough to sit in the buffer until the close, and large enough to
  // fill it many times over.
  for (std::size_t lines : {1u, 20000u}) {
    SCOPED_TRACE(lines);
    Sandbox box;
    std::string input;
    for (std::size_t i = 0; i < lines; ++i) input += kWhiteE6Beside + "\n";
    box.write("in.epd", input);
    box.symlink("/dev/full", "outEP.epd");
    e2e::Outcome outcome = box.run(CORVANE, {"in.epd"});
    EXPECT_TRUE(ended(outcome, 1, "",
                      "Exception in thread \"main\" WriteError: outEP.epd: No space left on device\r\n"));
  }
}

// A stop is reported only when every write before it went well: a buffer
// that could not be written before the line that stops the run is the
// failure, whatever comes after it.
TEST(Corvane, AWriteErrorBeforeAStopIsTheFailureReported) {
  const std::string kFull = "Exception in thread \"main\" WriteError: outEP.epd: No space left on device\r\n";
  struct Row {
    const char* name;
    std::size_t linesBefore;
    std::string stopLine;
    std::string out;
    std::string err;
  };
  const std::vector<Row> rows = {
      // The lines before the stop are still held, never written, and dropped.
      {"an invalid square after a line held", 1, "8/8/8/8/8/8/8/8 w - e3",
       crlf({"\nInvalid character in line 2"}), ""},
      // 5000 lines of 58 bytes fill the buffer once and no more: only the
      // stop comes after that write.
      {"an invalid square after a buffer written", 5000, "8/8/8/8/8/8/8/8 w - e3", "", kFull},
      {"a single word after a buffer written", 5000, "one", "", kFull},
      {"an invalid square after buffers written", 20000, "8/8/8/8/8/8/8/8 w - e3", "", kFull},
      {"a single word after buffers written", 20000, "one", "", kFull},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    std::string input;
    for (std::size_t i = 0; i < row.linesBefore; ++i) input += kWhiteE6Beside + "\n";
    // The false-square line after the stop would be logged to manifest-ep if the run went on past
    // it.
    input += row.stopLine + "\n" + kWhiteE6Alone + "\n";
    box.write("in.epd", input);
    box.symlink("/dev/full", "outEP.epd");
    e2e::Outcome outcome = box.run(CORVANE, {"in.epd"});
    EXPECT_TRUE(ended(outcome, 1, row.out, row.err));
    // manifest-ep stays empty in every row, so no record after the stop is logged.
    EXPECT_TRUE(sameFiles(box.files(), {{"in.epd", input}, {"manifest-ep", ""}}));
  }
}

// Reading this process's own memory from address 0 fails with an I/O error:
// a read error that opening the file does not foresee.
TEST(Corvane, AReadErrorIsAFailureNotTheEndOfTheInput) {
  Sandbox box;
  // /proc/self/mem opens as a file, so the read itself fails, after both outputs are created.
  e2e::Outcome outcome = box.run(CORVANE, {"/proc/self/mem"});
  EXPECT_TRUE(ended(outcome, 1, "",
                    "Exception in thread \"main\" ReadError: /proc/self/mem: Input/output error\r\n"));
  // Both outputs exist and are empty: nothing read before the failure reaches them.
  EXPECT_TRUE(sameFiles(box.files(), {{"outEP.epd", ""}, {"manifest-ep", ""}}));
}

// Standard output is closed at its reading end; the run still ends with status 0, nothing on
// standard error, and both outputs written in full.
TEST(Corvane, AGoneReaderOfStdoutDoesNotStopTheRun) {
  Sandbox box;
  box.write("in.epd", kWhiteE6Alone + "\n");
  e2e::Outcome outcome = box.runWithBrokenStdout(CORVANE, {"in.epd"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(
      sameFiles(box.files(), {{"in.epd", kWhiteE6Alone + "\n"},
                              {"outEP.epd", crlf({"rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq -"})},
                              {"manifest-ep", entry(1, kWhiteE6Alone)}}));
}

}  // namespace
