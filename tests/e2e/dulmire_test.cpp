// Dulmire run as a user runs it: every byte it prints, and every part file it
// creates, empties or leaves alone.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "e2e/sandbox.h"

namespace {

using e2e::crlf;
using e2e::ended;
using e2e::sameFiles;
using e2e::Sandbox;

using Files = std::map<std::string, std::string>;

const std::string kFinished = crlf({"\nfinished: be sure to rename/copy pt*.txt"});
const std::string kUsage =
    crlf({"\nDulmire.exe 1.05", "\nsyntax: Dulmire textfile_name split_num", "\nexample: Dulmire alpha.txt 3",
          "\noutput: pt1.txt, pt2.txt, ... , pt5.txt", "\ncomment: the split number must be 2-5"});
const std::string kConflict = crlf({"\nInput filename conflicts with an output filename."});
const std::string kNumberFormat = crlf({"\nNumberFormat error!", "line number 0", ""});
const std::string kOutOfRange = crlf({"\nNumber of Files must be a number 2 to 5"});
const std::string kNotFound =
    crlf({"\nFileNotFound exception!", "Check that correct filename is an input parameter."});

std::string part(int k) { return "pt" + std::to_string(k) + ".txt"; }

// What an earlier run left in part file k, so that a file emptied or replaced
// by this run differs from one left alone.
std::string earlier(int k) { return "earlier part " + std::to_string(k) + "\r\n"; }

// The lines "line from" to "line to", each ended CR LF as a part file holds them.
std::string numbered(int from, int to) {
  std::string lines;
  for (int i = from; i <= to; ++i) lines += "line " + std::to_string(i) + "\r\n";
  return lines;
}

// The input of lines "line 1" to "line count", each ended LF.
std::string numberedInput(int count) {
  std::string input;
  for (int i = 1; i <= count; ++i) input += "line " + std::to_string(i) + "\n";
  return input;
}

// Sets part files 1 onward in `files` to `parts`, in order.
void setParts(Files& files, const std::vector<std::string>& parts) {
  for (std::size_t k = 0; k < parts.size(); ++k) files[part(static_cast<int>(k) + 1)] = parts[k];
}

TEST(Dulmire, SplitsTheLinesByTheTruncatedQuotientPlusOne) {
  struct Row {
    int lines;
    int parts;
    std::vector<int> perPart;
  };
  // Each part takes C / N + 1 lines, so where N divides C the last parts are
  // left short or empty rather than evened out.
  const std::vector<Row> rows = {
      {10, 3, {4, 4, 2}},
      {10, 5, {3, 3, 3, 1, 0}},
      {12, 4, {4, 4, 4, 0}},
      {6, 3, {3, 3, 0}},
      {5, 5, {2, 2, 1, 0, 0}},
      {4, 5, {1, 1, 1, 1, 0}},
      {7, 2, {4, 3}},
      {1, 2, {1, 0}},
      {0, 2, {0, 0}},
      {0, 3, {0, 0, 0}},
      {0, 4, {0, 0, 0, 0}},
      {0, 5, {0, 0, 0, 0, 0}},
      {100, 5, {21, 21, 21, 21, 16}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.lines) + " lines into " + std::to_string(row.parts) + " parts");
    Sandbox box;
    const std::string input = numberedInput(row.lines);
    box.write("in.txt", input);
    Files expected = {{"in.txt", input}};
    // The part files above N, left by an earlier run, must survive it.
    for (int k = 1; k <= 5; ++k) {
      box.write(part(k), earlier(k));
      expected[part(k)] = earlier(k);
    }
    int first = 1;
    for (int k = 1; k <= row.parts; ++k) {
      const int count = row.perPart[k - 1];
      expected[part(k)] = numbered(first, first + count - 1);
      first += count;
    }
    e2e::Outcome outcome = box.run(DULMIRE, {"in.txt", std::to_string(row.parts)});
    EXPECT_TRUE(ended(outcome, 0, kFinished));
    EXPECT_TRUE(sameFiles(box.files(), expected));
  }
}

TEST(Dulmire, CopiesEveryLineUnchangedButItsLineEnd) {
  struct Row {
    const char* name;
    std::string input;
    std::vector<std::string> parts;  // one file per part, so N is their number
  };
  std::string everyByte;
  for (int c = 0; c < 256; ++c) {
    if (c != '\r' && c != '\n') everyByte += static_cast<char>(c);
  }
  const std::string nul(1, '\0');
  const std::string longLine(262143, 'x');
  // The first reading counts the lines and the second copies them, so a line
  // end the two take differently moves lines between the parts. The rows on
  // line ends pick N so that the likely miscount, one line too many or too
  // few, changes the lines per part.
  const std::vector<Row> rows = {
      {"LF, CR, CR LF and none at the end; LF CR is two line ends",
       "a\nb\rc\r\nd\n\re",
       {crlf({"a", "b", "c", "d"}), crlf({"", "e"})}},
      {"a CR LF pair then an LF: 4 lines, not 3", "a\r\nb\n\nc", {crlf({"a", "b", ""}), crlf({"c"})}},
      {"a CR LF pair then an LF: 4 lines, not 5",
       "a\r\nb\n\nc",
       {crlf({"a"}), crlf({"b"}), crlf({""}), crlf({"c"}), ""}},
      {"a CR as the last byte: 3 lines, not 4", "a\rb\rc\r", {crlf({"a", "b"}), crlf({"c"})}},
      {"a CR as the last byte: 4 lines, not 3", "a\rb\rc\rd\r", {crlf({"a", "b", "c"}), crlf({"d"})}},
      // The file is read in blocks of 256 KiB: the CR is the last byte of the
      // first block and its LF the first byte of the second.
      {"a CR LF pair split between two blocks",
       longLine + "\r\nb\nc\n",
       {crlf({longLine, "b"}), crlf({"c"})}},
      {"blanks and tabs at the ends are kept, a line of blanks too",
       " \ta b\t \n   \n\t\nx\n",
       {crlf({" \ta b\t ", "   ", "\t"}), crlf({"x"})}},
      {"a byte-order mark is copied, on the first line and on a later one",
       "\xEF\xBB\xBF"
       "first\n\xEF\xBB\xBF\nthird\n",
       {crlf({"\xEF\xBB\xBF"
              "first",
              "\xEF\xBB\xBF"}),
        crlf({"third"})}},
      {"every byte but CR and LF is part of its line",
       everyByte + "\n" + nul + "\n\x7F\xFF",
       {crlf({everyByte, nul}), crlf({"\x7F\xFF"})}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    box.write("in.txt", row.input);
    Files expected = {{"in.txt", row.input}};
    setParts(expected, row.parts);
    e2e::Outcome outcome = box.run(DULMIRE, {"in.txt", std::to_string(row.parts.size())});
    EXPECT_TRUE(ended(outcome, 0, kFinished));
    EXPECT_TRUE(sameFiles(box.files(), expected));
  }
}

TEST(Dulmire, StopsInOrderLeavingThePartFilesItHadNotReached) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    std::vector<int> emptied;               // part files created before the stop
    std::vector<std::string> folders = {};  // made in place of a file of that name
  };
  const std::vector<Row> rows = {
      {"no argument", {}, kUsage, {}},
      {"one argument", {"in.txt"}, kUsage, {}},
      {"three arguments", {"in.txt", "3", "3"}, kUsage, {}},
      {"a part name", {"pt1.txt", "3"}, kConflict, {}},
      {"a part name in capitals", {"PT3.TXT", "3"}, kConflict, {}},
      {"a part name in mixed case", {"Pt5.Txt", "3"}, kConflict, {}},
      // The name is checked before the number is read.
      {"a part name above the number of parts", {"pt5.txt", "2"}, kConflict, {}},
      {"a part name with a number out of syntax", {"pt1.txt", "abc"}, kConflict, {}},
      {"a number out of syntax", {"in.txt", "abc"}, kNumberFormat, {}},
      {"1 part", {"in.txt", "1"}, kOutOfRange, {}},
      {"6 parts", {"in.txt", "6"}, kOutOfRange, {}},
      {"0 parts", {"in.txt", "0"}, kOutOfRange, {}},
      {"-3 parts", {"in.txt", "-3"}, kOutOfRange, {}},
      {"1e10 parts, clamped rather than wrapped", {"in.txt", "1e10"}, kOutOfRange, {}},
      {"1.9 parts, cut to 1", {"in.txt", "1.9"}, kOutOfRange, {}},
      // The range is tested before any file is opened.
      {"a missing input with 9 parts", {"missing.txt", "9"}, kOutOfRange, {}},
      // The part files are created before the input is opened.
      {"a missing input", {"missing.txt", "3"}, kNotFound, {1, 2, 3}},
      {"a folder as input", {"folder.txt", "3"}, kNotFound, {1, 2, 3}, {"folder.txt"}},
      {"a folder named pt2.txt", {"in.txt", "3"}, kNotFound, {1}, {"pt2.txt"}},
      // A folder is no part file to protect from being emptied: it fails as
      // part file 2, not as a conflict.
      {"that folder as the input", {"./pt2.txt", "3"}, kNotFound, {1}, {"pt2.txt"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    box.write("in.txt", "one\ntwo\nthree\n");
    for (const std::string& folder : row.folders) box.makeFolder(folder);
    for (int k = 1; k <= 5; ++k) {
      if (std::find(row.folders.begin(), row.folders.end(), part(k)) == row.folders.end()) {
        box.write(part(k), earlier(k));
      }
    }
    Files expected = box.files();
    for (int k : row.emptied) expected[part(k)] = "";
    e2e::Outcome outcome = box.run(DULMIRE, row.args);
    EXPECT_TRUE(ended(outcome, 1, row.out));
    EXPECT_TRUE(sameFiles(box.files(), expected));
  }
}

TEST(Dulmire, RefusesAPartFileUnderAnotherNameBeforeTouchingAnyFile) {
  struct Row {
    const char* name;
    std::string input;  // a leading "/" stands for the sandbox folder
    std::string parts;
  };
  const std::vector<Row> rows = {
      {"the current folder in front", "./pt1.txt", "3"},
      {"a full path", "/pt3.txt", "3"},
      {"a hard link to a part file", "hard.txt", "3"},
      {"a symbolic link to a part file", "soft.txt", "3"},
      {"the target of a part file that is a symbolic link", "mine.txt", "5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    for (int k = 1; k <= 4; ++k) box.write(part(k), earlier(k));
    box.write("mine.txt", "mine\n");
    box.symlink("mine.txt", "pt5.txt");
    box.hardLink("pt2.txt", "hard.txt");
    box.symlink("pt3.txt", "soft.txt");
    const Files before = box.files();
    const std::string input = row.input[0] == '/' ? box.path() + row.input : row.input;
    e2e::Outcome outcome = box.run(DULMIRE, {input, row.parts});
    EXPECT_TRUE(ended(outcome, 1, kConflict));
    EXPECT_TRUE(sameFiles(box.files(), before));
  }
}

TEST(Dulmire, NamesAndNumbersOutsideTheRunAreOrdinary) {
  struct Row {
    const char* name;
    std::string file;  // where the input lies
    std::vector<std::string> args;
    std::vector<std::string> parts;  // part files 1 onward, as the run leaves them
  };
  const std::string input = "a\nb\nc\nd\ne\n";
  const std::vector<Row> rows = {
      {"pt6.txt as input", "pt6.txt", {"pt6.txt", "3"}, {crlf({"a", "b"}), crlf({"c", "d"}), crlf({"e"})}},
      {"pt0.txt as input", "pt0.txt", {"pt0.txt", "3"}, {crlf({"a", "b"}), crlf({"c", "d"}), crlf({"e"})}},
      // Part file 4 is no output of a run of 3 parts, so it may be the input.
      {"part file 4 under another name in a run of 3 parts",
       "pt4.txt",
       {"./pt4.txt", "3"},
       {crlf({"a", "b"}), crlf({"c", "d"}), crlf({"e"})}},
      {"2.9 parts, cut to 2", "in.txt", {"in.txt", "2.9"}, {crlf({"a", "b", "c"}), crlf({"d", "e"})}},
      {"5.99 parts, cut to 5",
       "in.txt",
       {"in.txt", "5.99"},
       {crlf({"a", "b"}), crlf({"c", "d"}), crlf({"e"}), "", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    Files expected;
    for (int k = 1; k <= 5; ++k) {
      box.write(part(k), earlier(k));
      expected[part(k)] = earlier(k);
    }
    box.write(row.file, input);
    expected[row.file] = input;
    setParts(expected, row.parts);
    e2e::Outcome outcome = box.run(DULMIRE, row.args);
    EXPECT_TRUE(ended(outcome, 0, kFinished));
    EXPECT_TRUE(sameFiles(box.files(), expected));
  }
}

// Reading this process's own memory from address 0 fails with an I/O error,
// here in the counting pass.
TEST(Dulmire, AReadErrorIsAFailureNotTheEndOfTheInput) {
  Sandbox box;
  e2e::Outcome outcome = box.run(DULMIRE, {"/proc/self/mem", "2"});
  EXPECT_TRUE(ended(outcome, 1, "",
                    "Exception in thread \"main\" ReadError: /proc/self/mem: Input/output error\r\n"));
  EXPECT_TRUE(sameFiles(box.files(), {{"pt1.txt", ""}, {"pt2.txt", ""}}));
}

TEST(Dulmire, APartFileThatCannotBeWrittenFailsTheRun) {
  // Small enough to sit in the buffer until the close, and large enough for
  // part 2 to fill it many times over.
  for (int lines : {3, 200000}) {
    SCOPED_TRACE(lines);
    Sandbox box;
    box.write("in.txt", numberedInput(lines));
    box.symlink("/dev/full", "pt2.txt");
    e2e::Outcome outcome = box.run(DULMIRE, {"in.txt", "2"});
    EXPECT_TRUE(ended(outcome, 1, "",
                      "Exception in thread \"main\" WriteError: pt2.txt: No space left on device\r\n"));
  }
}

TEST(Dulmire, RefusesAnInputThatCannotBeReadTwice) {
  // The counting reading drains a pipe or a socket, and the copying one
  // would find nothing: every part empty, and a run that reports success.
  // The input is looked at after the checks of the command line and before
  // any part file is created or the input opened, which on a named pipe with
  // no writer would wait for ever.
  struct Row {
    const char* name;
    std::vector<std::string> args;
    e2e::Setting setting;
    std::string out;
    std::string err;
  };
  const auto refused = [](const std::string& name) {
    return "Exception in thread \"main\" ReadError: " + name +
           ": cannot be read twice (a pipe or socket)\r\n";
  };
  const e2e::Setting stdinPipe = {.stdinKind = e2e::Setting::Stdin::Pipe, .stdinSource = "a\nb\n"};
  const e2e::Setting stdinSocket = {.stdinKind = e2e::Setting::Stdin::Socket, .stdinSource = "a\nb\n"};
  const std::vector<Row> rows = {
      {"a named pipe", {"fifo.txt", "3"}, {}, "", refused("fifo.txt")},
      {"a symbolic link to a named pipe", {"link.txt", "2"}, {}, "", refused("link.txt")},
      {"standard input a pipe", {"/dev/stdin", "3"}, stdinPipe, "", refused("/dev/stdin")},
      {"standard input a socket", {"/dev/stdin", "3"}, stdinSocket, "", refused("/dev/stdin")},
      // The checks before it keep their order and their messages.
      {"a named pipe with letters as the number", {"fifo.txt", "abc"}, {}, kNumberFormat, ""},
      {"a named pipe with 6 parts", {"fifo.txt", "6"}, {}, kOutOfRange, ""},
      {"a named pipe that part file 5 links to, in a run of 5 parts", {"fifo.txt", "5"}, {}, kConflict, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox box;
    for (int k = 1; k <= 4; ++k) box.write(part(k), earlier(k));
    box.makeFifo("fifo.txt");
    box.symlink("fifo.txt", "link.txt");
    box.symlink("fifo.txt", "pt5.txt");
    const Files before = box.files();
    e2e::Outcome outcome = box.run(DULMIRE, row.args, row.setting);
    EXPECT_TRUE(ended(outcome, 1, row.out, row.err));
    EXPECT_TRUE(sameFiles(box.files(), before));
  }
}

}  // namespace
