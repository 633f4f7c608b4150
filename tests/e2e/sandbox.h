// End-to-end test support: a fresh temporary folder in which a program runs
// as a user would run it, and a byte-exact comparison of what it left.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace e2e {

/// What a run of a program printed and returned.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

/// What a run finds around it that a plain run does not.
struct Setting {
  enum class Stdin { Inherited, File, Pipe, Socket };
  Stdin stdinKind = Stdin::Inherited;
  /// For Stdin::File the name of a sandbox file; for Stdin::Pipe and
  /// Stdin::Socket the bytes waiting in it, with no writer left (at most
  /// what the kernel buffers, some 64 KiB).
  std::string stdinSource = {};
  /// Standard streams, by number, closed before the program starts; what the
  /// program wrote to a closed stdout or stderr is lost.
  std::vector<int> closedStreams = {};
  /// The largest file the program may write, in bytes (RLIMIT_FSIZE); 0 is
  /// no limit. The limit holds for the program alone.
  std::size_t fileSizeLimit = 0;
  /// Standard output a pipe whose reader has already gone.
  bool brokenStdout = false;
};

/// A fresh empty folder, removed with everything in it when the sandbox goes.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& path() const { return path_; }

  /// Creates or replaces the file `name` with exactly `bytes`.
  void write(const std::string& name, const std::string& bytes) const;
  void makeFolder(const std::string& name) const;
  void symlink(const std::string& target, const std::string& name) const;
  void hardLink(const std::string& existing, const std::string& name) const;
  /// Makes a named pipe that nothing writes to.
  void makeFifo(const std::string& name) const;

  /// Runs `program` (a path) with `args`, its current folder the sandbox.
  Outcome run(const std::string& program, const std::vector<std::string>& args) const;

  /// As run(), with standard output a pipe whose reader has already gone;
  /// what the program printed is lost and Outcome::out stays empty.
  Outcome runWithBrokenStdout(const std::string& program, const std::vector<std::string>& args) const;

  /// As run(), in the given setting.
  Outcome run(const std::string& program, const std::vector<std::string>& args, const Setting& setting) const;

  /// Every regular file in the sandbox, links followed, by name, with its
  /// bytes; folders and links to nothing are left out.
  std::map<std::string, std::string> files() const;

 private:
  std::string path_;
};

/// Expects `actual` to equal `expected` byte for byte; on a difference it
/// names the first offset that differs and shows both sides with escapes.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected);

/// Expects the run to have ended with this status, exactly these bytes on
/// standard output and these on standard error.
::testing::AssertionResult ended(const Outcome& outcome, int status, const std::string& out,
                                 const std::string& err = "");

/// Expects exactly these files, each with exactly these bytes.
::testing::AssertionResult sameFiles(const std::map<std::string, std::string>& actual,
                                     const std::map<std::string, std::string>& expected);

/// `lines` each ended CR LF, as every program writes them.
std::string crlf(const std::vector<std::string>& lines);

}  // namespace e2e
