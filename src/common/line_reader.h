// Reads a file line by line in large blocks. A line ends at LF, at CR, or at
// a CR LF pair, wherever the pair falls between two blocks.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "common/failure.h"

namespace common {

class LineReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = 256 * 1024;

  /// `blockSize` is how much one read asks for; tests make it tiny to force
  /// lines and line ends across block boundaries.
  explicit LineReader(std::size_t blockSize = kDefaultBlockSize);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  /// Opens `path` for reading from its start; a FileOpen stop when it does
  /// not exist, cannot be read or is a folder.
  Status open(const std::string& path);

  /// Delivers the next line, without its line end, as a view that stays valid
  /// until the next call. Returns false at the end of the input, and again on
  /// every later call. Throws UnexpectedFailure on a read error.
  bool next(std::string_view& line) {
    // Most lines end in an LF that lies before the next CR already found:
    // one memchr and no further test.
    if (scanned_ == 0 && crKnown_ && nextCr_ > begin_) {
      const char* from = buffer_.get() + begin_;
      if (const void* lf = std::memchr(from, '\n', nextCr_ - begin_)) {
        const auto length = static_cast<std::size_t>(static_cast<const char*>(lf) - from);
        line = std::string_view(from, length);
        begin_ += length + 1;
        return true;
      }
    }
    return nextSlowly(line);
  }

  /// Counts the lines still to come, by the same rules as next(), without
  /// delivering them; the reader is then at the end of the input.
  std::int64_t countRemainingLines();

  /// Releases the file; throws UnexpectedFailure when the system reports a
  /// failure. Closing a reader that is not open does nothing.
  void close();

  /// The device and inode of the open file, to recognise it under another name.
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }

 private:
  // Reads the next block behind the held bytes; false at the end of the file.
  bool fill();
  // next() for a line that ends at a CR, at the end of the bytes held, or
  // behind them.
  bool nextSlowly(std::string_view& line);

  std::string path_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::size_t blockSize_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;    // start of the next line
  std::size_t scanned_ = 0;  // bytes from begin_ known to hold no line end
  std::size_t end_ = 0;      // end of the bytes read
  std::size_t nextCr_ = 0;   // where the next CR at or after the scan lies, or end_
  bool crKnown_ = false;     // whether nextCr_ is still valid
  bool endOfFile_ = false;
};

}  // namespace common
