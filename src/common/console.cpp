/*
 * Sends each console line with one gathered write: the caller's parts and a CR LF become an iovec
 * list without being copied, and writev is retried until all of it is written. printLine writes to
 * stdout. printFailure writes an exception-style header to stderr and leaves out ": message" when
 * the message is empty.
 */
#include "common/console.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace common {
namespace {

// Loops over short writes; gives up silently on an error, since there is
// nowhere left to report one.
void writeAll(int fd, std::vector<struct iovec>& parts) {
  struct iovec* next = parts.data();
  int count = static_cast<int>(parts.size());
  while (count > 0) {
    ssize_t written = ::writev(fd, next, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    auto left = static_cast<std::size_t>(written);
    // Drops every part written in full. Example: parts of 5 and 2 bytes with 6 written leave left
    // = 1 in the second part, which is then trimmed to its last byte.
    while (count > 0 && left >= next->iov_len) {
      left -= next->iov_len;
      ++next;
      --count;
    }
    if (count > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + left;
      next->iov_len -= left;
    }
  }
}

void writeLine(int fd, std::initializer_list<std::string_view> parts) {
  static constexpr char kLineEnd[] = "\r\n";
  std::vector<struct iovec> pieces;
  pieces.reserve(parts.size() + 1);
  for (std::string_view part : parts) {
    if (!part.empty()) pieces.push_back({const_cast<char*>(part.data()), part.size()});
  }
  pieces.push_back({const_cast<char*>(kLineEnd), 2});
  writeAll(fd, pieces);
}

}  // namespace

void printLine(std::initializer_list<std::string_view> parts) { writeLine(STDOUT_FILENO, parts); }

void printFailure(std::string_view name, std::string_view message) {
  if (message.empty()) {
    writeLine(STDERR_FILENO, {"Exception in thread \"main\" ", name});
  } else {
    writeLine(STDERR_FILENO, {"Exception in thread \"main\" ", name, ": ", message});
  }
}

}  // namespace common
