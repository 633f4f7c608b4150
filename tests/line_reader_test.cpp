// The line reader, above all where a block boundary falls inside a CR LF
// pair, and the output writer, above all with tiny buffers and a full disk.
#include "common/line_reader.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/output_writer.h"

namespace {

using Lines = std::vector<std::string>;

// Tiny blocks put every CR LF pair across a boundary for some length of the
// text before it; the default reads a small file in one block.
const std::size_t kBlockSizes[] = {1, 2, 3, 4, common::LineReader::kDefaultBlockSize};

std::string temporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// A file with the given bytes, removed with the object.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes = "") : path_(temporaryFolder() + "/unit.XXXXXX") {
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (written <= 0) throw std::runtime_error("write failed");
      done += static_cast<std::size_t>(written);
    }
    ::close(fd);
  }
  ~TempFile() { ::unlink(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }

  std::string bytes() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

 private:
  std::string path_;
};

// An empty folder, removed with the object.
class TempFolder {
 public:
  TempFolder() : path_(temporaryFolder() + "/unit.XXXXXX") {
    if (!::mkdtemp(path_.data())) throw std::runtime_error("mkdtemp failed");
  }
  ~TempFolder() { ::rmdir(path_.c_str()); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Takes every line still to come, then makes sure the end stays the end.
Lines takeAll(common::LineReader& reader) {
  Lines lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  EXPECT_FALSE(reader.next(line));
  EXPECT_FALSE(reader.next(line));
  return lines;
}

Lines readLines(const std::string& path, std::size_t blockSize) {
  common::LineReader reader(blockSize);
  EXPECT_EQ(reader.open(path).kind, common::StopKind::None);
  return takeAll(reader);
}

// Takes `taken` lines, then counts the rest: the count must match what next()
// would have delivered, and leave nothing behind it.
void expectCountAfter(const std::string& path, std::size_t blockSize, std::size_t taken, std::size_t total) {
  SCOPED_TRACE("count after " + std::to_string(taken) + " lines");
  common::LineReader reader(blockSize);
  ASSERT_EQ(reader.open(path).kind, common::StopKind::None);
  std::string_view line;
  for (std::size_t i = 0; i < taken; ++i) ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(reader.countRemainingLines(), static_cast<std::int64_t>(total - taken));
  EXPECT_FALSE(reader.next(line));
}

// The line-end rules applied one byte at a time, with no blocks at all.
Lines splitByRule(const std::string& bytes) {
  Lines lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      line += bytes[i];
      continue;
    }
    lines.push_back(std::exchange(line, {}));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string replaceX(const std::string& text, const std::string& x) {
  std::string result;
  for (char c : text) {
    if (c == 'x') {
      result += x;
    } else {
      result += c;
    }
  }
  return result;
}

TEST(LineReader, LineEndsAtEveryBlockBoundary) {
  struct Case {
    const char* name;
    std::string input;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"LF; the last line has no line end", "x\ny", {"x", "y"}},
      {"CR LF, also at the very end", "x\r\ny\r\n", {"x", "y"}},
      {"CR alone", "x\ry", {"x", "y"}},
      {"CR, then a CR LF pair", "x\r\r\ny", {"x", "", "y"}},
      {"LF then CR are two line ends", "x\n\ry", {"x", "", "y"}},
      {"CR LF pair, then LF", "x\r\n\ny", {"x", "", "y"}},
      {"a line end at the end adds no line", "x\n\n", {"x", ""}},
      {"LF alone", "\n", {""}},
      {"nothing", "", {}},
  };
  for (const Case& row : cases) {
    // x of one to five bytes moves each line end across the block boundaries.
    for (std::size_t length = 1; length <= 5; ++length) {
      const std::string x(length, 'x');
      const std::string input = replaceX(row.input, x);
      Lines expected;
      for (const std::string& line : row.expected) expected.push_back(replaceX(line, x));
      const TempFile file(input);
      for (std::size_t blockSize : kBlockSizes) {
        SCOPED_TRACE(std::string(row.name) + ", x of " + std::to_string(length) + " bytes, block size " +
                     std::to_string(blockSize));
        EXPECT_EQ(readLines(file.path(), blockSize), expected);
        for (std::size_t taken = 0; taken <= expected.size(); ++taken) {
          expectCountAfter(file.path(), blockSize, taken, expected.size());
        }
      }
    }
  }
}

TEST(LineReader, MixedLineEndsFollowTheRules) {
  std::mt19937 random(20240611);
  const char alphabet[] = {'x', '\r', '\n'};
  for (int round = 0; round < 300; ++round) {
    std::string input(random() % 40, ' ');
    for (char& c : input) c = alphabet[random() % 3];
    const Lines expected = splitByRule(input);
    const TempFile file(input);
    for (std::size_t blockSize : kBlockSizes) {
      SCOPED_TRACE("input #" + std::to_string(round) + ", block size " + std::to_string(blockSize));
      EXPECT_EQ(readLines(file.path(), blockSize), expected);
      for (std::size_t taken = 0; taken <= expected.size(); ++taken) {
        expectCountAfter(file.path(), blockSize, taken, expected.size());
      }
    }
  }
}

// Blocks of a few 64-byte groups, so that the count takes whole groups, a
// group cut by the block's end, and a block that starts after the lines
// next() took.
TEST(LineReader, CountsAcrossGroupsAndBlocks) {
  std::mt19937 random(20250302);
  const char alphabet[] = {'x', 'x', 'x', '\r', '\n'};
  for (int round = 0; round < 40; ++round) {
    std::string input(1 + random() % 700, ' ');
    for (char& c : input) c = alphabet[random() % 5];
    const std::size_t total = splitByRule(input).size();
    const TempFile file(input);
    for (std::size_t blockSize : {std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{200},
                                  common::LineReader::kDefaultBlockSize}) {
      SCOPED_TRACE("input #" + std::to_string(round) + ", block size " + std::to_string(blockSize));
      for (std::size_t taken : {std::size_t{0}, std::size_t{1}, total / 2, total}) {
        expectCountAfter(file.path(), blockSize, taken, total);
      }
    }
  }
}

// Inputs of many lines, read in blocks large enough for the line ends to be
// taken 64 bytes at a time: line ends on both sides of every 64-byte step,
// CR LF pairs split by a step or a block, runs of line ends, long lines.
TEST(LineReader, MixedLineEndsOverManyBlocks) {
  std::mt19937 random(4711);
  const char lineEnds[] = {'\r', '\n'};
  const std::size_t blockSizes[] = {61, 64, 127, 128, 200, 1000, common::LineReader::kDefaultBlockSize};
  for (int round = 0; round < 60; ++round) {
    // From lines of a few bytes to lines of a few hundred.
    const unsigned lineEndChance = 1 + random() % 300;
    std::string input(random() % 6000, 'x');
    for (char& c : input) {
      if (random() % lineEndChance == 0) c = lineEnds[random() % 2];
    }
    const Lines expected = splitByRule(input);
    const TempFile file(input);
    for (std::size_t blockSize : blockSizes) {
      SCOPED_TRACE("input #" + std::to_string(round) + ", block size " + std::to_string(blockSize));
      EXPECT_EQ(readLines(file.path(), blockSize), expected);
      for (std::size_t taken : {std::size_t{0}, expected.size() / 3, expected.size()}) {
        expectCountAfter(file.path(), blockSize, taken, expected.size());
      }
    }
  }
}

// A CR as the last byte of a block, after a first line of every length so
// that the 64-byte steps meet the block's end at every offset: the byte
// behind the CR, in the next block, decides whether it ends one line or two.
TEST(LineReader, ACrEndingABlockWaitsForTheNextByte) {
  constexpr std::size_t kBlock = 1000;
  for (std::size_t first = 0; first <= 70; ++first) {
    for (const std::string behind : {"\ny", "y"}) {
      const std::string second(kBlock - 2 - first, 'x');
      const TempFile file(std::string(first, 'x') + "\n" + second + "\r" + behind);
      SCOPED_TRACE("first line of " + std::to_string(first) + " bytes, then " +
                   ::testing::PrintToString(behind));
      EXPECT_EQ(readLines(file.path(), kBlock), (Lines{std::string(first, 'x'), second, "y"}));
      expectCountAfter(file.path(), kBlock, 1, 3);
    }
  }
}

TEST(LineReader, DeliversEveryOtherByteUnchanged) {
  std::string bytes;
  for (int code = 0; code < 256; ++code) {
    if (code != '\r' && code != '\n') bytes += static_cast<char>(code);
  }
  std::string longLine(100000, ' ');
  for (std::size_t i = 0; i < longLine.size(); ++i) longLine[i] = static_cast<char>('a' + i % 26);

  const TempFile file(bytes + "\r\n" + longLine + "\n" + bytes);
  for (std::size_t blockSize : {std::size_t{1}, std::size_t{3}, common::LineReader::kDefaultBlockSize}) {
    SCOPED_TRACE("block size " + std::to_string(blockSize));
    EXPECT_EQ(readLines(file.path(), blockSize), (Lines{bytes, longLine, bytes}));
  }
}

// The counting pass and the copy pass of a split read the same file through
// one reader: the second opening must start afresh.
TEST(LineReader, OpensAgainAtTheStart) {
  const TempFile file("first\r\nsecond\rthird");
  for (std::size_t blockSize : kBlockSizes) {
    SCOPED_TRACE("block size " + std::to_string(blockSize));
    common::LineReader reader(blockSize);
    ASSERT_EQ(reader.open(file.path()).kind, common::StopKind::None);
    EXPECT_EQ(reader.countRemainingLines(), 3);
    reader.close();
    ASSERT_EQ(reader.open(file.path()).kind, common::StopKind::None);
    EXPECT_EQ(takeAll(reader), (Lines{"first", "second", "third"}));
    reader.close();
  }
}

TEST(LineReader, CannotOpenAMissingFileOrAFolder) {
  const TempFolder folder;
  for (const std::string& path : {folder.path() + "/missing", folder.path()}) {
    SCOPED_TRACE(path);
    common::LineReader reader;
    EXPECT_EQ(reader.open(path).kind, common::StopKind::FileOpen);
  }
}

// The name of the UnexpectedFailure that `action` throws; "" when it throws none.
template <typename Action>
std::string failureName(Action action) {
  try {
    action();
  } catch (const common::UnexpectedFailure& failure) {
    return failure.name();
  }
  return "";
}

TEST(OutputWriter, EndsEveryLineWithCrLf) {
  std::string everyByte;
  for (int code = 0; code < 256; ++code) everyByte += static_cast<char>(code);
  const std::string longText(100, 'L');
  const std::string expected = "first\r\n\r\ntogether\r\n" + everyByte + "\r\n" + longText + "\r\n";

  // Buffers of just a line end, or smaller than a line or than the text
  // handed over at once.
  for (std::size_t bufferSize :
       {std::size_t{2}, std::size_t{3}, std::size_t{7}, common::OutputWriter::kDefaultBufferSize}) {
    SCOPED_TRACE("buffer size " + std::to_string(bufferSize));
    const TempFile file;
    common::OutputWriter writer(bufferSize);
    ASSERT_EQ(writer.create(file.path()).kind, common::StopKind::None);
    writer.writeLine("first");
    writer.writeLine("");
    writer.append("to");
    writer.append("gether");
    writer.endLine();
    writer.writeLine(everyByte);
    writer.writeLine(longText);
    writer.close();
    EXPECT_EQ(file.bytes(), expected);
  }
}

// A buffer too small for CR LF must still take a line end without writing
// past its end; the sanitizer build is what sees such a write.
// A padded line is copied in fixed steps, past its end: what lies behind it
// must never reach the file, whatever the line's length and wherever the
// buffer's end falls.
TEST(OutputWriter, WritesAPaddedLineAndNothingBehindIt) {
  std::mt19937 random(99);
  std::string behind(common::kLinePadding, '#');
  std::string expected;
  std::vector<std::string> lines;
  for (std::size_t length = 0; length <= common::kLinePadding + 40; ++length) {
    std::string line(length, ' ');
    for (char& c : line) c = static_cast<char>('a' + random() % 26);
    lines.push_back(line);
    expected += line + "\r\n";
  }
  for (std::size_t bufferSize : {std::size_t{2}, std::size_t{7}, std::size_t{130}, std::size_t{1000},
                                 common::OutputWriter::kDefaultBufferSize}) {
    SCOPED_TRACE("buffer size " + std::to_string(bufferSize));
    const TempFile file;
    common::OutputWriter writer(bufferSize);
    ASSERT_EQ(writer.create(file.path()).kind, common::StopKind::None);
    for (const std::string& line : lines) {
      const std::string padded = line + behind;
      writer.writeLine(std::string_view(padded.data(), line.size()), common::LineBytes::Padded);
    }
    writer.close();
    EXPECT_EQ(file.bytes(), expected);
  }
}

TEST(OutputWriter, ABufferSmallerThanALineEndStaysInsideIt) {
  for (std::size_t bufferSize : {std::size_t{0}, std::size_t{1}}) {
    SCOPED_TRACE("buffer size " + std::to_string(bufferSize));
    const TempFile file;
    common::OutputWriter writer(bufferSize);
    ASSERT_EQ(writer.create(file.path()).kind, common::StopKind::None);
    writer.writeLine("a");
    writer.writeLine("");
    writer.close();
    EXPECT_EQ(file.bytes(), "a\r\n\r\n");
  }
}

TEST(OutputWriter, CreateEmptiesAnExistingFile) {
  const TempFile file("old line\r\n");
  common::OutputWriter writer;
  ASSERT_EQ(writer.create(file.path()).kind, common::StopKind::None);
  EXPECT_EQ(file.bytes(), "");
  writer.close();
  EXPECT_EQ(file.bytes(), "");
}

TEST(OutputWriter, CannotCreateAFolderOrInAMissingFolder) {
  const TempFolder folder;
  for (const std::string& path : {folder.path(), folder.path() + "/missing/out.txt"}) {
    SCOPED_TRACE(path);
    common::OutputWriter writer;
    EXPECT_EQ(writer.create(path).kind, common::StopKind::FileOpen);
  }
}

// The run frame keeps the writers in a vector, which moves them as it grows.
TEST(OutputWriter, AMovedWriterKeepsItsFileAndHeldText) {
  const TempFile file;
  common::OutputWriter first(16);
  ASSERT_EQ(first.create(file.path()).kind, common::StopKind::None);
  first.append("held");
  common::OutputWriter second(std::move(first));
  second.endLine();
  second.close();
  EXPECT_EQ(file.bytes(), "held\r\n");
}

// /dev/full accepts the open and fails every write with ENOSPC, as a full
// disk does.
TEST(OutputWriter, AFullDiskIsAWriteError) {
  {
    common::OutputWriter writer;
    ASSERT_EQ(writer.create("/dev/full").kind, common::StopKind::None);
    EXPECT_EQ(failureName([&] { writer.writeLine("held until the close"); }), "");
    EXPECT_EQ(failureName([&] { writer.close(); }), "WriteError");
  }
  {
    common::OutputWriter writer(8);
    ASSERT_EQ(writer.create("/dev/full").kind, common::StopKind::None);
    EXPECT_EQ(failureName([&] { writer.writeLine("fits"); }), "");
    EXPECT_EQ(failureName([&] { writer.writeLine("overflows"); }), "WriteError");
  }
  // Only close() reports: a writer dropped with text still held must not
  // throw from its destructor.
  EXPECT_NO_THROW({
    common::OutputWriter writer;
    EXPECT_EQ(writer.create("/dev/full").kind, common::StopKind::None);
    writer.writeLine("never written");
  });
}

}  // namespace
