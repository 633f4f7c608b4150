// line_copy: the bare line copy, the floor bench/run.sh measures the programs
// against. It does the least any program writing their output format must
// do: read the input in large blocks, find each line's end, and write the
// line ended CR LF through a large buffer. No rules, no second line-end kind:
// only LF ends a line here, and a CR before it is copied as text.
//
// Usage: line_copy IN OUT
// Exits 1 with a message on stderr on any error.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The same sizes as the programs' reader and writer, so the comparison is
// about the work per line and not about buffer sizes.
constexpr std::size_t kBlockSize = 256 * 1024;

// Fixed buffers: nothing is allocated once the copy runs.
char inBuffer[kBlockSize];
char outBuffer[kBlockSize];
std::size_t outUsed = 0;

const char* outPath = "";
int outFd = -1;

[[noreturn]] void fail(const char* what, const char* path) {
  std::fprintf(stderr, "line_copy: %s %s: %s\n", what, path, std::strerror(errno));
  std::exit(1);
}

void writeAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(outFd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("cannot write", outPath);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void append(const char* data, std::size_t size) {
  if (size > kBlockSize - outUsed) {
    writeAll(outBuffer, outUsed);
    outUsed = 0;
    // A piece larger than the whole buffer goes out directly.
    if (size > kBlockSize) {
      writeAll(data, size);
      return;
    }
  }
  std::memcpy(outBuffer + outUsed, data, size);
  outUsed += size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: line_copy IN OUT\n");
    return 1;
  }
  const char* inPath = argv[1];
  outPath = argv[2];
  const int inFd = ::open(inPath, O_RDONLY | O_CLOEXEC);
  if (inFd < 0) fail("cannot open", inPath);
  outFd = ::open(outPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (outFd < 0) fail("cannot create", outPath);

  // A line may span blocks: its first part is written as soon as it is read,
  // and only the LF that ends it adds the CR LF. So nothing is ever held back
  // and a long line needs no larger buffer.
  bool openLine = false;  // bytes written since the last line end
  for (;;) {
    const ssize_t got = ::read(inFd, inBuffer, kBlockSize);
    if (got < 0) {
      if (errno == EINTR) continue;
      fail("cannot read", inPath);
    }
    if (got == 0) break;
    const char* from = inBuffer;
    const char* const end = inBuffer + got;
    while (from < end) {
      const auto* lf =
          static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
      if (!lf) {
        append(from, static_cast<std::size_t>(end - from));
        openLine = true;
        break;
      }
      append(from, static_cast<std::size_t>(lf - from));
      append("\r\n", 2);
      openLine = false;
      from = lf + 1;
    }
  }
  if (openLine) append("\r\n", 2);
  writeAll(outBuffer, outUsed);

  if (::close(inFd) != 0 && errno != EINTR) fail("cannot close", inPath);
  // A file system may only tell of a failed write when the file is closed.
  if (::close(outFd) != 0 && errno != EINTR) fail("cannot close", outPath);
  return 0;
}
