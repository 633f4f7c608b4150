#include "common/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/line_ends.h"

namespace common {

LineReader::LineReader(std::size_t blockSize) : blockSize_(std::max<std::size_t>(blockSize, 1)) {}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

Status LineReader::open(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::stop(StopKind::FileOpen);
  struct stat info;
  // A folder opens for reading on Linux, but holds no lines to read.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return Status::stop(StopKind::FileOpen);
  }
  path_ = path;
  fd_ = fd;
  device_ = info.st_dev;
  inode_ = info.st_ino;
  if (!buffer_) {
    capacity_ = blockSize_;
    buffer_ = std::make_unique<char[]>(capacity_ + kPadding);
  }
  begin_ = scanned_ = end_ = chunk_ = 0;
  ends_ = 0;
  endOfFile_ = false;
  return Status::ok();
}

bool LineReader::fill() {
  if (endOfFile_) return false;
  char* data = buffer_.get();
  if (begin_ > 0) {
    std::memmove(data, data + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == capacity_) {
    // The line in hand fills the buffer: make room for the rest of it.
    auto larger = std::make_unique<char[]>(capacity_ * 2 + kPadding);
    std::memcpy(larger.get(), data, end_);
    buffer_ = std::move(larger);
    capacity_ *= 2;
    data = buffer_.get();
  }
  for (;;) {
    ssize_t got = ::read(fd_, data + end_, capacity_ - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) {
      endOfFile_ = true;
      return false;
    }
    if (errno != EINTR) throw systemFailure("ReadError", path_, errno);
  }
}

bool LineReader::nextSlowly(std::string_view& line) {
  const bool found = takeLine(line);
  chunk_ = begin_;
  ends_ = begin_ + kChunk <= end_ ? equalBits64(buffer_.get() + begin_, '\n', '\r') : 0;
  return found;
}

bool LineReader::takeLine(std::string_view& line) {
  for (;;) {
    const char* data = buffer_.get();
    const std::size_t stop = findLineEnd(data + begin_ + scanned_, data + end_) - data;
    if (stop == end_) {
      scanned_ = end_ - begin_;
      if (fill()) continue;
      if (begin_ == end_) return false;
      line = std::string_view(buffer_.get() + begin_, end_ - begin_);
      begin_ = end_;
      scanned_ = 0;
      return true;
    }
    if (data[stop] == '\r' && stop + 1 == end_ && !endOfFile_) {
      // The LF that may complete this CR LF pair is still in the file.
      scanned_ = stop - begin_;
      fill();
      continue;
    }
    line = std::string_view(data + begin_, stop - begin_);
    begin_ = stop + 1;
    if (data[stop] == '\r' && begin_ < end_ && data[begin_] == '\n') ++begin_;
    scanned_ = 0;
    return true;
  }
}

std::int64_t LineReader::countRemainingLines() {
  std::int64_t count = 0;
  // next() never stops between the CR and the LF of a pair, so no CR before
  // begin_ still waits for its LF.
  bool afterCr = false;
  bool openLine = false;  // bytes after the last line end
  do {
    const std::string_view block(buffer_.get() + begin_, end_ - begin_);
    if (block.empty()) continue;
    count += countLineEnds(block, afterCr);
    openLine = block.back() != '\n' && block.back() != '\r';
    begin_ = end_;
  } while (fill());
  scanned_ = 0;
  chunk_ = end_;
  ends_ = 0;
  return count + (openLine ? 1 : 0);
}

void LineReader::close() {
  if (fd_ < 0) return;
  int result = ::close(fd_);
  fd_ = -1;
  if (result != 0 && errno != EINTR) throw systemFailure("CloseError", path_, errno);
}

}  // namespace common
