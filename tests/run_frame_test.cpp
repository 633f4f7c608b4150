// The run frame's choice of what to report when an output fails on a full
// disk and the reading stage then ends in a stop, a read error or the report.
#include "common/run_frame.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using common::Status;

constexpr std::string_view kUsage[] = {"usage"};
// /dev/full accepts the open and fails every write with ENOSPC.
constexpr std::string_view kOutputs[] = {"/dev/full"};
constexpr std::string_view kRecord = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4;";
// Enough records to fill the output's buffer once, so that nothing after the
// one full buffer can notice that it failed; and several times over.
constexpr std::size_t kOneBuffer = common::OutputWriter::kDefaultBufferSize / (kRecord.size() + 2) + 1;
constexpr std::size_t kManyLines = 4 * kOneBuffer;

enum class Ending { Stop, ReadError, Report };

template <std::size_t kLines, Ending kEnding>
Status writeThenEnd(common::Run& run) {
  for (std::size_t i = 0; i < kLines; ++i) run.output(0).writeLine(kRecord);
  switch (kEnding) {
    case Ending::Stop:
      return Status::stop(common::StopKind::InvalidLine);
    case Ending::ReadError:
      throw common::systemFailure("ReadError", run.inputName, EIO);
    case Ending::Report:
      break;
  }
  return Status::ok();
}

common::Program program(Status (*readInput)(common::Run&)) {
  return {
      .argumentCount = 1,
      .usageLines = kUsage,
      .conflictNames = {},
      .conflictMessage = "conflict",
      .fileNotFoundForm = common::FileNotFoundForm::OneLine,
      .openingOrder = common::OpeningOrder::InputFirst,
      .outputNames = kOutputs,
      .invalidLineMessage = "invalid line ",
      .readInput = readInput,
      .finishedLine = "finished",
  };
}

std::string temporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// Standard output or error sent to a temporary file while the object lives.
class Capture {
 public:
  explicit Capture(int fd) : fd_(fd), path_(temporaryFolder() + "/frame.XXXXXX") {
    const int file = ::mkstemp(path_.data());
    if (file < 0) throw std::runtime_error("mkstemp failed");
    saved_ = ::dup(fd_);
    ::dup2(file, fd_);
    ::close(file);
  }
  ~Capture() {
    restore();
    ::unlink(path_.c_str());
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::string bytes() {
    restore();
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    ::dup2(saved_, fd_);
    ::close(saved_);
    saved_ = -1;
  }

  int fd_;
  std::string path_;
  int saved_ = -1;
};

TEST(RunFrame, AWriteThatFailedFirstIsTheFailureReported) {
  const std::string kFull = "Exception in thread \"main\" WriteError: /dev/full: No space left on device\r\n";
  const std::string kReadError = "Exception in thread \"main\" ReadError: /dev/null: Input/output error\r\n";
  struct Row {
    const char* name;
    Status (*readInput)(common::Run&);
    std::string out;
    std::string err;
  };
  const std::vector<Row> rows = {
      // A line still held is dropped at a stop or a failure, never written.
      {"a line held, then a stop", writeThenEnd<1, Ending::Stop>, "invalid line 0\r\n", ""},
      {"a line held, then a read error", writeThenEnd<1, Ending::ReadError>, "", kReadError},
      {"a line held until the close", writeThenEnd<1, Ending::Report>, "", kFull},
      {"a buffer written, then a stop", writeThenEnd<kOneBuffer, Ending::Stop>, "", kFull},
      {"a buffer written, then a read error", writeThenEnd<kOneBuffer, Ending::ReadError>, "", kFull},
      {"a buffer written, then the close", writeThenEnd<kOneBuffer, Ending::Report>, "", kFull},
      {"buffers written, then a stop", writeThenEnd<kManyLines, Ending::Stop>, "", kFull},
      {"buffers written, then a read error", writeThenEnd<kManyLines, Ending::ReadError>, "", kFull},
      {"buffers written, then the close", writeThenEnd<kManyLines, Ending::Report>, "", kFull},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const common::Program described = program(row.readInput);
    char name[] = "frame";
    char input[] = "/dev/null";
    char* argv[] = {name, input, nullptr};
    Capture out(STDOUT_FILENO);
    Capture err(STDERR_FILENO);
    const int status = common::run(2, argv, described);
    const std::string outBytes = out.bytes();
    const std::string errBytes = err.bytes();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(outBytes, row.out);
    EXPECT_EQ(errBytes, row.err);
  }
}

}  // namespace
