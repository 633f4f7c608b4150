// What the four programs do alike, through the run frame they share: how they
// take closed standard streams, a limit on the size of the files they write,
// and an input that reaches them through /dev/stdin. Each case compares a run
// in those surroundings with the same run in plain ones.
#include <map>
#include <string>
#include <vector>

#include "e2e/sandbox.h"

namespace {

using e2e::ended;
using e2e::sameFiles;
using e2e::Sandbox;
using e2e::Setting;

using Files = std::map<std::string, std::string>;

// Three white pawns on the a-file and a pawn count of 3 to 0: Halvine keeps
// it with the tripled pawns and Quorley with a difference of at least 1.
const std::string kTripled = "4k3/8/8/8/P7/P7/P7/4K3 w - -";
const std::string kFalseSquare = "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6";

std::string repeated(const std::string& line, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += line + "\n";
  return lines;
}

TEST(EveryProgram, AClosedStandardStreamNeverLendsItsNumberToAFile) {
  // Each run opens its files with standard streams closed, then prints a
  // stop's message or its report. A file opened in the place of stdout
  // would receive them.
  struct Row {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    std::string input;  // in.txt
    int status;
    std::string folder = {};  // made before the run, to stop it at an opening
  };
  const std::vector<Row> rows = {
      {"Corvane at an invalid square", CORVANE, {"in.txt"}, kFalseSquare + "\n8/8/8/8/8/8/8/8 w - e3\n", 1},
      {"Corvane finished", CORVANE, {"in.txt"}, kFalseSquare + "\n", 0},
      // The input and outTP.epd are open when the second output fails.
      {"Halvine at an output it cannot create", HALVINE, {"in.txt"}, kTripled + "\n", 1, "excludeTP.epd"},
      {"Halvine finished", HALVINE, {"in.txt"}, kTripled + "\n8/8/8/8/8/8/8/8 w - -\n", 0},
      {"Quorley at its range", QUORLEY, {"in.txt", "9"}, kTripled + "\n", 1},
      {"Quorley at a missing input", QUORLEY, {"missing.txt", "3"}, "", 1},
      {"Quorley finished", QUORLEY, {"in.txt", "1"}, kTripled + "\n8/8/8/8/8/8/8/8 w - -\n", 0},
      {"Dulmire at a missing input", DULMIRE, {"missing.txt", "3"}, "", 1},
      {"Dulmire finished", DULMIRE, {"in.txt", "2"}, "a\nb\nc\n", 0},
  };
  // With stdin closed as well, the first file opened would take its number
  // and the second stdout's.
  const std::vector<std::vector<int>> closings = {{1}, {0, 1}, {0, 1, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox open;
    open.write("in.txt", row.input);
    if (!row.folder.empty()) open.makeFolder(row.folder);
    const e2e::Outcome plain = open.run(row.program, row.args);
    ASSERT_EQ(plain.status, row.status) << plain.out << plain.err;
    for (const std::vector<int>& closed : closings) {
      SCOPED_TRACE("closed: " + ::testing::PrintToString(closed));
      Sandbox box;
      box.write("in.txt", row.input);
      if (!row.folder.empty()) box.makeFolder(row.folder);
      const e2e::Outcome outcome = box.run(row.program, row.args, Setting{.closedStreams = closed});
      // What went to the closed stdout is lost; none of these runs writes
      // to stderr.
      EXPECT_TRUE(ended(outcome, plain.status, ""));
      EXPECT_TRUE(sameFiles(box.files(), open.files()));
    }
  }
}

TEST(EveryProgram, AWritePastTheFileSizeLimitIsAFailure) {
  // Every record goes to the first output, so the others stay empty however
  // far the run got. The sizes reach the limit in each way an output is
  // written: a full buffer written out mid-run, the buffer written out at
  // the close, and a line longer than the buffer written straight through.
  constexpr std::size_t kLimit = 64 * 1024;
  struct Row {
    const char* program;
    std::vector<std::string> args;
    std::string input;
    std::string output;
  };
  const std::vector<Row> rows = {
      {CORVANE, {"in.txt"}, repeated(kTripled, 10000), "outEP.epd"},
      {HALVINE, {"in.txt"}, repeated(kTripled, 10000), "outTP.epd"},
      {QUORLEY, {"in.txt", "1"}, repeated(kTripled, 4000), "outPD.epd"},
      // One line, so that the second part is empty.
      {DULMIRE, {"in.txt", "2"}, std::string(300000, 'x') + "\n", "pt1.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.output);
    Sandbox open;
    open.write("in.txt", row.input);
    ASSERT_EQ(open.run(row.program, row.args).status, 0);
    Files expected = open.files();
    ASSERT_GT(expected[row.output].size(), kLimit);
    expected[row.output].resize(kLimit);

    Sandbox box;
    box.write("in.txt", row.input);
    const e2e::Outcome outcome = box.run(row.program, row.args, Setting{.fileSizeLimit = kLimit});
    EXPECT_TRUE(ended(outcome, 1, "",
                      "Exception in thread \"main\" WriteError: " + row.output + ": File too large\r\n"));
    EXPECT_TRUE(sameFiles(box.files(), expected));
  }
}

TEST(EveryProgram, ReadsItsInputThroughDevStdin) {
  // A run on /dev/stdin writes what the same run on the file itself writes;
  // only its report names the input as typed.
  struct Row {
    const char* name;
    const char* program;
    std::vector<std::string> numberArgument;
    std::string input;
    Setting::Stdin stdinKind;
  };
  const std::string records = kFalseSquare + "\n" + kTripled + "\r\n\n8/8/8/8/8/8/8/8 w - -";
  const std::vector<Row> rows = {
      {"Corvane from a pipe", CORVANE, {}, records, Setting::Stdin::Pipe},
      {"Halvine from a pipe", HALVINE, {}, records, Setting::Stdin::Pipe},
      {"Quorley from a pipe", QUORLEY, {"1"}, records, Setting::Stdin::Pipe},
      // Dulmire reads its input twice: /dev/stdin opens the file anew at
      // its start for the second reading.
      {"Dulmire from a regular file", DULMIRE, {"3"}, "a\nb\nc\nd\ne\n", Setting::Stdin::File},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file = "in.txt";
    const std::string standard = "/dev/stdin";
    std::vector<std::string> fileArgs = {file};
    std::vector<std::string> standardArgs = {standard};
    fileArgs.insert(fileArgs.end(), row.numberArgument.begin(), row.numberArgument.end());
    standardArgs.insert(standardArgs.end(), row.numberArgument.begin(), row.numberArgument.end());

    Sandbox open;
    open.write(file, row.input);
    const e2e::Outcome plain = open.run(row.program, fileArgs);
    ASSERT_EQ(plain.status, 0);
    std::string out = plain.out;
    if (const std::size_t at = out.find(file); at != std::string::npos)
      out.replace(at, file.size(), standard);

    Sandbox box;
    box.write(file, row.input);
    const std::string source = row.stdinKind == Setting::Stdin::File ? file : row.input;
    const e2e::Outcome outcome =
        box.run(row.program, standardArgs, Setting{.stdinKind = row.stdinKind, .stdinSource = source});
    EXPECT_TRUE(ended(outcome, 0, out));
    EXPECT_TRUE(sameFiles(box.files(), open.files()));
  }
}

}  // namespace
