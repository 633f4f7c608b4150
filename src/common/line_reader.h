// Reads a file line by line in large blocks. A line ends at LF, at CR, or at
// a CR LF pair, wherever the pair falls between two blocks.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "common/line_bytes.h"
#include "common/simd.h"

namespace common {

class LineReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = 256 * 1024;
  /// The buffer's room behind the bytes it holds.
  static constexpr std::size_t kPadding = kLinePadding;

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
    // Most lines end inside the bytes held: the line ends are taken from a
    // mask of 64 bytes at a time, a few lines a mask, which spares a search
    // per line and its hard-to-predict exit.
    const char* data = buffer_.get();
    for (;;) {
      if (ends_ != 0) {
        const std::size_t stop = chunk_ + __builtin_ctzll(ends_);
        ends_ &= ends_ - 1;
        if (data[stop] == '\r') {
          // A CR that is the last byte held waits for the byte behind it.
          if (stop + 1 == end_ && !endOfFile_) break;
          if (stop + 1 < end_ && data[stop + 1] == '\n') {
            // The pair's LF is taken with it: its bit is the next one, or
            // bit 0 of the next mask.
            if (stop + 1 < chunk_ + kChunk) ends_ &= ends_ - 1;
            line = std::string_view(data + begin_, stop - begin_);
            begin_ = stop + 2;
            return true;
          }
        }
        line = std::string_view(data + begin_, stop - begin_);
        begin_ = stop + 1;
        return true;
      }
      if (chunk_ + 2 * kChunk > end_) break;
      chunk_ += kChunk;
      ends_ = equalBits64(data + chunk_, '\n', '\r');
      // Only the LF of a pair whose CR ended the last mask lies before begin_.
      ends_ &= ~static_cast<std::uint64_t>(begin_ > chunk_);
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
  // The first LF or CR from `at`, or `end`.
  static const char* findLineEnd(const char* at, const char* end) {
    for (; end - at >= 16; at += 16) {
      if (const std::uint32_t found = equalBits16(at, '\n', '\r'); found != 0)
        return at + __builtin_ctz(found);
    }
    while (at != end && *at != '\n' && *at != '\r') ++at;
    return at;
  }

  // Reads the next block behind the held bytes; false at the end of the file.
  bool fill();
  // next() near the end of the bytes held: a line that runs to their end or
  // ends in a CR that is the last of them. Sets the mask up again behind it.
  bool nextSlowly(std::string_view& line);
  bool takeLine(std::string_view& line);

  std::string path_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::size_t blockSize_;
  std::unique_ptr<char[]> buffer_;  // capacity_ bytes, then kPadding more
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;    // start of the next line
  std::size_t scanned_ = 0;  // bytes from begin_ known to hold no line end
  std::size_t end_ = 0;      // end of the bytes read
  // The line ends not yet delivered among the kChunk bytes from chunk_; it
  // holds every line end from begin_ to the end of those bytes.
  static constexpr std::size_t kChunk = 64;
  std::size_t chunk_ = 0;
  std::uint64_t ends_ = 0;
  bool endOfFile_ = false;
};

}  // namespace common
