// The copy pass over an input that may no longer hold the lines it held when
// it was counted: the lines dealt out in turns, the parts wrapped or cut short.
#include "dulmire/copy_pass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A temporary folder for the input and the parts, removed with its files.
class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "copy_pass.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string line(int number) { return "line " + std::to_string(number); }

struct Case {
  const char* name;
  int linesRead;                           // what the second reading finds
  std::int64_t lineCount;                  // what the first reading counted
  std::vector<std::vector<int>> expected;  // the line numbers each part receives
};

TEST(CopyPass, DealsOutWhatTheSecondReadingFinds) {
  const std::vector<Case> cases = {
      {"unchanged", 10, 10, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10}}},
      // 3 lines a part from the count of 4; the two lines beyond go back to
      // part 1, after its first three.
      {"grown", 8, 4, {{1, 2, 3, 7, 8}, {4, 5, 6}}},
      {"grown past several rounds", 11, 2, {{1, 2, 5, 6, 9, 10}, {3, 4, 7, 8, 11}}},
      // 4 lines a part from the count of 10; the input ends within part 2.
      {"shrunk", 5, 10, {{1, 2, 3, 4}, {5}, {}}},
      {"emptied", 0, 6, {{}, {}}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Folder folder;
    {
      std::ofstream input(folder.file("in.txt"), std::ios::binary);
      for (int i = 1; i <= row.linesRead; ++i) input << line(i) << '\n';
    }
    common::LineReader reader;
    ASSERT_TRUE(reader.open(folder.file("in.txt")));
    std::vector<common::OutputWriter> parts(row.expected.size());
    for (std::size_t k = 0; k < parts.size(); ++k) {
      ASSERT_TRUE(parts[k].create(folder.file("pt" + std::to_string(k + 1) + ".txt")));
    }

    Dulmire::copyPass(reader, row.lineCount, parts);

    for (std::size_t k = 0; k < parts.size(); ++k) {
      SCOPED_TRACE("part " + std::to_string(k + 1));
      parts[k].close();
      std::string expected;
      for (int number : row.expected[k]) expected += line(number) + "\r\n";
      EXPECT_EQ(readFile(folder.file("pt" + std::to_string(k + 1) + ".txt")), expected);
    }
  }
}

}  // namespace
