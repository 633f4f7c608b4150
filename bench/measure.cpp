// measure: runs one command in a given folder and reports how it ended, how
// long it took and how much memory it needed at most, for bench/run.sh.
//
// Usage: measure <dir> <command> [args...]
// Prints one line: <exit-status> <wall-seconds> <maxrss-KiB>
//
// The command's stdin, stdout and stderr go to /dev/null, so terminal output
// costs nothing in the timing. A command killed by a signal reports
// 128 + the signal number, as shells do; one that cannot be started reports
// 127 (with the reason on measure's own stderr).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace {

double secondsSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec - start.tv_sec) +
         static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
}

/// Runs in the child; only returns by exiting.
[[noreturn]] void runChild(const char* dir, char** command) {
  // Kept (closed on a successful exec) so a failure can still be reported
  // once stderr points at /dev/null.
  const int errors = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  auto fail = [&](const char* what, const char* name) {
    dprintf(errors, "measure: %s %s: %s\n", what, name, std::strerror(errno));
    _exit(127);
  };

  if (chdir(dir) != 0) fail("cannot enter", dir);
  const int null = open("/dev/null", O_RDWR);
  if (null < 0) fail("cannot open", "/dev/null");
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (dup2(null, fd) < 0) fail("cannot redirect to", "/dev/null");
  close(null);
  execvp(command[0], command);
  fail("cannot run", command[0]);
  _exit(127);  // not reached; fail() exits
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measure <dir> <command> [args...]\n");
    return 2;
  }

  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("measure: fork");
    return 2;
  }
  if (child == 0) runChild(argv[1], argv + 2);

  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("measure: wait4");
      return 2;
    }
  }
  const double wall = secondsSince(start);

  int exitStatus = 255;
  if (WIFEXITED(status))
    exitStatus = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    exitStatus = 128 + WTERMSIG(status);

  // On Linux ru_maxrss is in KiB.
  std::printf("%d %.6f %ld\n", exitStatus, wall, usage.ru_maxrss);
  return 0;
}
