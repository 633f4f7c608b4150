/*
 * Gives each Sandbox a private temporary folder and runs a program there in a forked child, with
 * the program's standard output and error sent to temporary files outside that folder. run()
 * builds the argument array and prepares any standard-input channel or broken-stdout pipe in the
 * parent. It then forks; the child changes folder, rewires descriptors, closes the requested
 * streams and sets a file-size limit before execv. The parent closes its copies, waits, reads both
 * stream files and removes them. files() collects what the run left, and sameBytes supplies the
 * escaped windows that ended() and sameFiles() report.
 */
#include "e2e/sandbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace {

// An unset or empty TMPDIR falls back to /tmp, so the sandbox and the stream files share one base.
std::string temporaryBase() {
  const char* base = std::getenv("TMPDIR");
  return base && *base ? base : "/tmp";
}

// Keeps the test's own descriptors out of the program, so that it starts
// with no files open but its standard streams, as from a shell.
int closedOnExec(int fd) {
  if (fd < 0 || ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) throw std::runtime_error("cannot set up a descriptor");
  return fd;
}

// A pipe or a connected socket holding `bytes`, its writing end closed so
// that the reader meets the end after them; returns the reading end.
int filledChannel(Setting::Stdin kind, const std::string& bytes) {
  int ends[2];
  const int made = kind == Setting::Stdin::Pipe ? ::pipe(ends) : ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
  if (made != 0) throw std::runtime_error("cannot make a pipe or socket");
  closedOnExec(ends[0]);
  closedOnExec(ends[1]);
  // Nobody reads while the bytes go in: rather than wait for ever on a
  // full buffer, the write fails.
  ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
  // An empty input writes nothing and matches size 0. A partial write, say 70000 bytes into a
  // buffer taking 65536, or a failed write returning -1, differs from the size and throws.
  const ssize_t written = bytes.empty() ? 0 : ::write(ends[1], bytes.data(), bytes.size());
  ::close(ends[1]);
  if (written != static_cast<ssize_t>(bytes.size())) {
    ::close(ends[0]);
    throw std::runtime_error("standard input too large for its pipe or socket");
  }
  return ends[0];
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Shows at most `count` bytes from `from`, stopping at the end of `bytes`. Each escape keeps the
// text printable and on one line; byte 7 becomes \x07, and CR LF becomes the four characters \r\n.
std::string escaped(const std::string& bytes, std::size_t from, std::size_t count) {
  std::string shown;
  for (std::size_t i = from; i < bytes.size() && i < from + count; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\\') {
      shown += "\\\\";
    } else if (c < 32 || c > 126) {
      // Eight bytes hold the longest escape, such as \xFF, with its terminating NUL.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

}  // namespace

Sandbox::Sandbox() {
  std::string pattern = temporaryBase() + "/e2e.XXXXXX";
  // mkdtemp fills in the XXXXXX in place, which is why the pattern is a mutable string.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing; anything it cannot remove stays.
  std::filesystem::remove_all(path_, ignored);
}

void Sandbox::write(const std::string& name, const std::string& bytes) const {
  // trunc drops any earlier content, so a rewrite holds exactly the new bytes.
  std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void Sandbox::makeFolder(const std::string& name) const {
  std::filesystem::create_directory(path_ + "/" + name);
}

void Sandbox::symlink(const std::string& target, const std::string& name) const {
  // The target is stored as given: a relative target resolves from the sandbox folder, and it need
  // not exist.
  std::filesystem::create_symlink(target, path_ + "/" + name);
}

void Sandbox::hardLink(const std::string& existing, const std::string& name) const {
  // Both names lie inside the sandbox, unlike symlink's target, which is taken as it stands.
  std::filesystem::create_hard_link(path_ + "/" + existing, path_ + "/" + name);
}

void Sandbox::makeFifo(const std::string& name) const {
  if (::mkfifo((path_ + "/" + name).c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
}

Outcome Sandbox::run(const std::string& program, const std::vector<std::string>& args) const {
  return run(program, args, Setting{});
}

Outcome Sandbox::runWithBrokenStdout(const std::string& program, const std::vector<std::string>& args) const {
  return run(program, args, Setting{.brokenStdout = true});
}

Outcome Sandbox::run(const std::string& program, const std::vector<std::string>& args,
                     const Setting& setting) const {
  // The streams go to files outside the sandbox, so that files() sees only
  // what the program itself wrote.
  std::string outPath = temporaryBase() + "/e2e-out.XXXXXX";
  std::string errPath = temporaryBase() + "/e2e-err.XXXXXX";
  // mkstemp opens the file under a fresh name. Close-on-exec keeps these descriptors from the
  // program, while the dup2 copies on 1 and 2 stay open, because dup2 does not carry the flag
  // over.
  const int outFd = closedOnExec(::mkstemp(outPath.data()));
  const int errFd = closedOnExec(::mkstemp(errPath.data()));
  std::vector<char*> argv;
  // execv wants mutable char pointers ending in a null pointer. `program` and `args` outlive the
  // call.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  if (setting.brokenStdout) {
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    // The write end must survive until the fork; the child gets it as stdout through dup2.
    closedOnExec(pipeFds[1]);
    ::close(pipeFds[0]);  // no reader: every write to the pipe fails
  }
  int stdinFd = -1;
  switch (setting.stdinKind) {
    case Setting::Stdin::Inherited:
      break;
    case Setting::Stdin::File:
      stdinFd = ::open((path_ + "/" + setting.stdinSource).c_str(), O_RDONLY | O_CLOEXEC);
      if (stdinFd < 0) throw std::runtime_error("cannot open " + setting.stdinSource);
      break;
    case Setting::Stdin::Pipe:
    case Setting::Stdin::Socket:
      stdinFd = filledChannel(setting.stdinKind, setting.stdinSource);
      break;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // A setup failure exits 127, like a failed exec, rather than running the program in the wrong
    // folder.
    if (::chdir(path_.c_str()) != 0) ::_exit(127);
    if (stdinFd >= 0) ::dup2(stdinFd, STDIN_FILENO);
    ::dup2(setting.brokenStdout ? pipeFds[1] : outFd, STDOUT_FILENO);
    ::dup2(errFd, STDERR_FILENO);
    // This runs after the dup2 calls, so closing 1 or 2 removes the redirected stream itself.
    for (int fd : setting.closedStreams) ::close(fd);
    if (setting.fileSizeLimit > 0) {
      // Soft and hard limits are equal and set only in the child, leaving the test process
      // unlimited.
      const struct rlimit limit = {setting.fileSizeLimit, setting.fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
      // Whatever this process does with the signal, the program starts
      // with the default, which ends it at the limit.
      ::signal(SIGXFSZ, SIG_DFL);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // The parent drops its copies so that only the child holds these ends.
  if (setting.brokenStdout) ::close(pipeFds[1]);
  if (stdinFd >= 0) ::close(stdinFd);
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);
  Outcome outcome;
  // An exit(3) gives 3; death by SIGPIPE (13) gives 141, shell style.
  outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  // The files are read only after waitpid, when the program can no longer add to them.
  outcome.out = readFile(outPath);
  outcome.err = readFile(errPath);
  ::close(outFd);
  ::close(errFd);
  ::unlink(outPath.c_str());
  ::unlink(errPath.c_str());
  return outcome;
}

std::map<std::string, std::string> Sandbox::files() const {
  std::map<std::string, std::string> found;
  // The listing is not recursive. is_regular_file follows links, so a link to a file appears under
  // the link's name. Its error_code form treats a dangling link as not regular instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(entry.path(), error)) {
      found[entry.path().filename().string()] = readFile(entry.path().string());
    }
  }
  return found;
}

::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // `at` ends as the common prefix length; when one string is a prefix of the other, it is the
  // shorter length.
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  // The window starts 20 bytes before the difference: a difference at 50 shows bytes 30 to 89, and
  // one at 5 shows from 0.
  const std::size_t from = at > 20 ? at - 20 : 0;
  return ::testing::AssertionFailure()
         << "first difference at byte " << at << " (actual " << actual.size() << " bytes, expected "
         << expected.size() << ")\n  actual:   \"" << escaped(actual, from, 60) << "\"\n  expected: \""
         << escaped(expected, from, 60) << "\"";
}

::testing::AssertionResult ended(const Outcome& outcome, int status, const std::string& out,
                                 const std::string& err) {
  // A wrong status is reported first, with up to 200 bytes of each stream.
  if (outcome.status != status) {
    return ::testing::AssertionFailure()
           << "status " << outcome.status << ", expected " << status << "\n  stdout: \""
           << escaped(outcome.out, 0, 200) << "\"\n  stderr: \"" << escaped(outcome.err, 0, 200) << "\"";
  }
  if (auto same = sameBytes(outcome.out, out); !same) {
    return ::testing::AssertionFailure() << "stdout: " << same.message();
  }
  if (auto same = sameBytes(outcome.err, err); !same) {
    return ::testing::AssertionFailure() << "stderr: " << same.message();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameFiles(const std::map<std::string, std::string>& actual,
                                     const std::map<std::string, std::string>& expected) {
  // This loop finds missing and differing files and the second finds extra ones; only the first
  // problem, in name order, is reported.
  for (const auto& [name, bytes] : expected) {
    auto found = actual.find(name);
    if (found == actual.end()) return ::testing::AssertionFailure() << "missing file " << name;
    if (auto same = sameBytes(found->second, bytes); !same) {
      return ::testing::AssertionFailure() << "file " << name << ": " << same.message();
    }
  }
  for (const auto& [name, bytes] : actual) {
    if (!expected.count(name)) return ::testing::AssertionFailure() << "unexpected file " << name;
  }
  return ::testing::AssertionSuccess();
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string joined;
  // Every line, the last included, gets CR LF; an empty list gives an empty string.
  for (const std::string& line : lines) joined += line + "\r\n";
  return joined;
}

}  // namespace e2e
