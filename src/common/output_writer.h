// Writes one output file through a large buffer, every line ended CR LF; the
// full buffers of a run's outputs may be written by one writer thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <string_view>
#include <thread>

#include "common/failure.h"

namespace common {

/// The thread that writes the full buffers of every output of a run, one at
/// a time in the order they were handed over. After the first failed write it
/// writes nothing more and keeps that failure for the outputs to throw.
class WriterThread {
 public:
  /// Starts the thread; when no thread can be started, running() is false
  /// and the outputs write in the caller.
  WriterThread();
  /// Waits for the writes handed over, then ends the thread.
  ~WriterThread();
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  bool running() const { return thread_.joinable(); }

  /// Waits for every write handed over; throws the first that failed.
  void finish();

 private:
  friend class OutputWriter;

  struct Write {
    int fd;
    const char* data;
    std::size_t size;
    const std::string* name;
  };

  /// Queues `write` and returns its ticket; throws instead when an earlier
  /// write failed.
  std::uint64_t handOver(const Write& write);
  /// Waits until the write with `ticket`, and every one before it, is done
  /// (written, failed or skipped). Ticket 0 is no write.
  void waitFor(std::uint64_t ticket);
  void writeInTurn();

  std::mutex mutex_;
  std::condition_variable handedOver_;
  std::condition_variable done_;
  std::queue<Write> queue_;
  std::uint64_t ticketsIssued_ = 0;
  std::uint64_t ticketsDone_ = 0;
  std::exception_ptr failure_;
  bool stopping_ = false;
  std::thread thread_;
};

class OutputWriter {
 public:
  static constexpr std::size_t kDefaultBufferSize = 256 * 1024;

  /// A writer that writes each full buffer itself. A buffer always holds at
  /// least a line end.
  explicit OutputWriter(std::size_t bufferSize = kDefaultBufferSize)
      : capacity_(bufferSize < 2 ? 2 : bufferSize) {}
  /// A writer that hands each full buffer to `writerThread` and fills a
  /// second one meanwhile, or writes itself when that thread is not running.
  explicit OutputWriter(WriterThread& writerThread, std::size_t bufferSize = kDefaultBufferSize)
      : OutputWriter(bufferSize) {
    if (writerThread.running()) writerThread_ = &writerThread;
  }
  /// Waits for a buffer of `other` still being written, which names it.
  OutputWriter(OutputWriter&& other) noexcept;
  OutputWriter& operator=(OutputWriter&&) = delete;
  /// Releases the file without writing out what is held: only close() makes
  /// an output complete. A buffer already handed over is written first.
  ~OutputWriter();

  /// Creates `name`, or empties it when it exists; a FileOpen stop when that
  /// is not possible (a folder of that name, no write access).
  Status create(std::string name);

  /// Adds text to the current line.
  void append(std::string_view text) {
    if (text.size() > capacity_ - used_) return appendLarge(text);
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
  }

  /// Ends the current line with CR LF.
  void endLine() {
    if (capacity_ - used_ < 2) flush();
    std::memcpy(buffer_ + used_, "\r\n", 2);
    used_ += 2;
  }

  void writeLine(std::string_view text) {
    append(text);
    endLine();
  }

  /// Writes out what is held and releases the file. Throws UnexpectedFailure
  /// when any write or the close fails, so that lost lines never pass as a
  /// finished run; with a writer thread, that includes a failed write of any
  /// other output handed over before.
  void close();

  const std::string& name() const { return name_; }

 private:
  void appendLarge(std::string_view text);
  void flush();

  std::string name_;
  int fd_ = -1;
  std::size_t capacity_;
  std::size_t used_ = 0;
  WriterThread* writerThread_ = nullptr;
  // One buffer, or two with a writer thread: the one being filled is buffer_.
  std::unique_ptr<char[]> storage_;
  char* buffer_ = nullptr;
  // The ticket of the buffer last handed over, the one not being filled.
  std::uint64_t lastTicket_ = 0;
};

}  // namespace common
