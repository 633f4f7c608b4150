// Writes one output file through a large buffer, every line ended CR LF.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "common/line_bytes.h"

namespace common {

class OutputWriter {
 public:
  static constexpr std::size_t kDefaultBufferSize = 256 * 1024;

  /// A buffer always holds at least a line end.
  explicit OutputWriter(std::size_t bufferSize = kDefaultBufferSize)
      : capacity_(bufferSize < 2 ? 2 : bufferSize) {}
  OutputWriter(OutputWriter&& other) noexcept;
  OutputWriter& operator=(OutputWriter&&) = delete;
  /// Releases the file without writing out what is held: only close() makes
  /// an output complete.
  ~OutputWriter();

  /// Creates `name`, or empties it when it exists; a FileOpen stop when that
  /// is not possible (a folder of that name, no write access).
  Status create(std::string name);

  /// Adds text to the current line.
  void append(std::string_view text) {
    if (text.size() > capacity_ - used_) return appendLarge(text);
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }

  /// Ends the current line with CR LF.
  void endLine() {
    if (capacity_ - used_ < 2) flush();
    std::memcpy(buffer_.get() + used_, "\r\n", 2);
    used_ += 2;
  }

  void writeLine(std::string_view text) {
    append(text);
    endLine();
  }

  /// As append(text). A padded text that fits is copied in fixed steps of
  /// kLinePadding bytes, some of them past its end, which spares the copy's
  /// branches on a length that differs from line to line; an empty one, which
  /// may point nowhere, is left to the plain copy.
  void append(std::string_view text, LineBytes bytes) {
    if (bytes == LineBytes::Padded && text.size() - 1 < kLinePadding && text.size() <= capacity_ - used_) {
      copyPadded(buffer_.get() + used_, text.data());
      used_ += text.size();
      return;
    }
    append(text);
  }

  void writeLine(std::string_view text, LineBytes bytes) {
    if (bytes == LineBytes::Padded && text.size() - 1 < kLinePadding &&
        text.size() + 2 <= capacity_ - used_) {
      char* to = buffer_.get() + used_;
      copyPadded(to, text.data());
      std::memcpy(to + text.size(), "\r\n", 2);
      used_ += text.size() + 2;
      return;
    }
    append(text, bytes);
    endLine();
  }

  /// Writes out what is held and releases the file. Throws UnexpectedFailure
  /// when any write or the close fails, so that lost lines never pass as a
  /// finished run.
  void close();

  const std::string& name() const { return name_; }

 private:
  // Copies kLinePadding bytes, into the buffer's room behind the text held.
  static void copyPadded(char* to, const char* from) {
    for (std::size_t at = 0; at < kLinePadding; at += 16) std::memcpy(to + at, from + at, 16);
  }

  void appendLarge(std::string_view text);
  void flush();
  void writeAll(const char* data, std::size_t size);

  std::string name_;
  int fd_ = -1;
  std::size_t capacity_;
  std::size_t used_ = 0;
  std::unique_ptr<char[]> buffer_;  // capacity_ bytes, then kLinePadding more
};

}  // namespace common
