/*
 * Creates or truncates one output file and buffers its text. create() allocates the buffer only
 * once, with kLinePadding behind it. Text too long for the free room goes through appendLarge.
 * flush() and close() both end in writeAll, which retries interrupted writes and throws WriteError
 * on any other failure.
 */
#include "common/output_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace common {

// The source gives up its descriptor and held bytes, so its destructor closes nothing.
OutputWriter::OutputWriter(OutputWriter&& other) noexcept
    : name_(std::move(other.name_)),
      fd_(std::exchange(other.fd_, -1)),
      capacity_(other.capacity_),
      used_(std::exchange(other.used_, 0)),
      buffer_(std::move(other.buffer_)) {}

OutputWriter::~OutputWriter() {
  if (fd_ >= 0) ::close(fd_);
}

Status OutputWriter::create(std::string name) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Status::stop(StopKind::FileOpen);
  name_ = std::move(name);
  fd_ = fd;
  used_ = 0;
  if (!buffer_) buffer_ = std::make_unique<char[]>(capacity_ + kLinePadding);
  return Status::ok();
}

void OutputWriter::appendLarge(std::string_view text) {
  flush();
  // The flush leaves the buffer empty, so text up to capacity_ is kept there; longer text is
  // written straight out.
  if (text.size() <= capacity_) {
    std::memcpy(buffer_.get(), text.data(), text.size());
    used_ = text.size();
  } else {
    writeAll(text.data(), text.size());
  }
}

void OutputWriter::flush() {
  writeAll(buffer_.get(), used_);
  used_ = 0;
}

void OutputWriter::writeAll(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw systemFailure("WriteError", name_, errno);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void OutputWriter::close() {
  if (fd_ < 0) return;
  flush();
  int result = ::close(std::exchange(fd_, -1));
  // A file system may only tell of a failed write when the file is closed.
  if (result != 0 && errno != EINTR) throw systemFailure("WriteError", name_, errno);
}

}  // namespace common
