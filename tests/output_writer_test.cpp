// Output writers that hand their full buffers to a writer thread: the bytes of
// every output in order across many hand-overs, and a failed write reported
// with its file's name at the moment a synchronous write would have been.
#include "common/output_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An empty folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/writer.XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // A file that fails every write with ENOSPC, as on a full disk.
  std::string fullDisk(const std::string& name) const {
    std::filesystem::create_symlink("/dev/full", file(name));
    return file(name);
  }

 private:
  std::string path_;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The message of the UnexpectedFailure that `action` throws, after its name;
// "" when it throws none.
template <typename Action>
std::string failure(Action action) {
  try {
    action();
  } catch (const common::UnexpectedFailure& failure) {
    return failure.name() + ": " + failure.what();
  }
  return "";
}

std::string fullDiskFailure(const std::string& path) {
  return "WriteError: " + path + ": No space left on device";
}

TEST(WriterThread, WritesEveryOutputsBytesInOrder) {
  // Buffers of a line end, of less than most texts, and of several lines.
  for (std::size_t bufferSize : {std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{64}}) {
    SCOPED_TRACE("buffer size " + std::to_string(bufferSize));
    TempFolder folder;
    common::WriterThread writerThread;
    ASSERT_TRUE(writerThread.running());
    std::vector<common::OutputWriter> outputs;
    outputs.reserve(3);
    std::vector<std::string> expected(3);
    for (std::size_t k = 0; k < 3; ++k) {
      outputs.emplace_back(writerThread, bufferSize);
      ASSERT_TRUE(outputs[k].create(folder.file("out" + std::to_string(k))));
    }
    // Texts from empty to well past a buffer, each numbered so that a
    // buffer written twice, dropped or out of turn shows.
    std::mt19937 random(bufferSize);
    for (int step = 0; step < 400; ++step) {
      const std::size_t k = random() % 3;
      std::string text = std::to_string(step) + ":" + std::string(random() % 100, static_cast<char>('a' + k));
      if (random() % 4 == 0) {
        outputs[k].append(text);
        expected[k] += text;
      } else {
        outputs[k].writeLine(text);
        expected[k] += text + "\r\n";
      }
    }
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE("output " + std::to_string(k));
      outputs[k].close();
      EXPECT_EQ(readFile(folder.file("out" + std::to_string(k))), expected[k]);
    }
  }
}

// As the run frame's vector of outputs would if it grew while buffers of its
// writers were still being written.
TEST(WriterThread, WritersMovedWithABufferBeingWrittenKeepTheirBytes) {
  TempFolder folder;
  common::WriterThread writerThread;
  std::vector<common::OutputWriter> outputs;
  std::vector<std::string> expected;
  for (std::size_t k = 0; k < 5; ++k) {
    outputs.emplace_back(writerThread, 4);
    expected.emplace_back();
    ASSERT_TRUE(outputs.back().create(folder.file("pt" + std::to_string(k))));
    for (std::size_t j = 0; j <= k; ++j) {
      for (int line = 0; line < 20; ++line) {
        const std::string text = std::to_string(k) + "." + std::to_string(line);
        outputs[j].writeLine(text);
        expected[j] += text + "\r\n";
      }
    }
  }
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE("part " + std::to_string(k));
    outputs[k].close();
    EXPECT_EQ(readFile(folder.file("pt" + std::to_string(k))), expected[k]);
  }
}

// With a buffer of 8, each line of 6 fills it, so every line hands over the
// one before.
TEST(WriterThread, AFailedWriteIsThrownAtALaterHandOver) {
  TempFolder folder;
  common::WriterThread writerThread;
  common::OutputWriter fine(writerThread, 8);
  common::OutputWriter full(writerThread, 8);
  ASSERT_TRUE(fine.create(folder.file("fine.txt")));
  ASSERT_TRUE(full.create(folder.fullDisk("full.txt")));
  fine.writeLine("fine-1");
  fine.writeLine("fine-2");
  full.writeLine("full-1");
  EXPECT_EQ(failure([&] { full.writeLine("full-2"); }), "");

  // The failure is seen once the writes handed over before it are done: by
  // the second later hand-over at the latest, which waits for the first.
  int handOvers = 0;
  std::string seen;
  while (seen.empty() && handOvers < 3) {
    ++handOvers;
    seen = failure([&] { fine.writeLine("later"); });
  }
  EXPECT_EQ(seen, fullDiskFailure(folder.file("full.txt")));
  EXPECT_LE(handOvers, 3);
  // What was handed over before the failure is written, nothing after it.
  EXPECT_EQ(failure([&] { writerThread.finish(); }), fullDiskFailure(folder.file("full.txt")));
  EXPECT_EQ(readFile(folder.file("fine.txt")), "fine-1\r\n");
}

TEST(WriterThread, AFailedWriteIsThrownByTheNextClose) {
  struct Row {
    const char* name;
    int fullLines;
    std::string fineCloses;  // the failure thrown by the first close
    std::string fullCloses;
    std::string fineBytes;
  };
  TempFolder names;
  const std::string fullDisk = fullDiskFailure(names.file("full.txt"));
  const std::vector<Row> rows = {
      {"a line held until its own close", 1, "", fullDisk, "fine-1\r\nfine-2\r\n"},
      // Written at once, the second line would have failed before any close.
      {"a buffer handed over before another output closes", 2, fullDisk, fullDisk, "fine-1\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    common::WriterThread writerThread;
    common::OutputWriter fine(writerThread, 8);
    common::OutputWriter full(writerThread, 8);
    ASSERT_TRUE(fine.create(folder.file("fine.txt")));
    ASSERT_TRUE(full.create(folder.fullDisk("full.txt")));
    fine.writeLine("fine-1");
    fine.writeLine("fine-2");
    for (int line = 1; line <= row.fullLines; ++line) full.writeLine("full-" + std::to_string(line));
    const std::string expectedFailure = fullDiskFailure(folder.file("full.txt"));
    EXPECT_EQ(failure([&] { fine.close(); }), row.fineCloses.empty() ? "" : expectedFailure);
    EXPECT_EQ(failure([&] { full.close(); }), expectedFailure);
    EXPECT_EQ(readFile(folder.file("fine.txt")), row.fineBytes);
  }
}

// Only close() writes out what is held; what was handed over is written as
// it would have been without a thread, before the file is let go.
TEST(WriterThread, ADroppedWriterWritesOnlyWhatItHandedOver) {
  TempFolder folder;
  common::WriterThread writerThread;
  for (bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "synchronous");
    const std::string path = folder.file(threaded ? "threaded.txt" : "synchronous.txt");
    {
      common::OutputWriter writer =
          threaded ? common::OutputWriter(writerThread, 8) : common::OutputWriter(8);
      ASSERT_TRUE(writer.create(path));
      writer.writeLine("line-1");
      writer.writeLine("line-2");
      writer.writeLine("held");
    }
    EXPECT_EQ(readFile(path), "line-1\r\nline-2\r\n");
  }
}

}  // namespace
