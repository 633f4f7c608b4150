#include "common/output_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace common {
namespace {

void writeAll(int fd, const char* data, std::size_t size, const std::string& name) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw systemFailure("WriteError", name, errno);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace

// The system time of write(2) is a large part of a run; on a thread of its
// own it passes while the caller reads and scans the next lines.
WriterThread::WriterThread() {
  try {
    thread_ = std::thread(&WriterThread::writeInTurn, this);
  } catch (const std::system_error&) {
    // A process or thread limit: the outputs then write in the caller, which
    // is slower and otherwise the same.
  }
}

WriterThread::~WriterThread() {
  if (!running()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  handedOver_.notify_one();
  thread_.join();
}

void WriterThread::finish() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return ticketsDone_ == ticketsIssued_; });
  if (failure_) std::rethrow_exception(failure_);
}

std::uint64_t WriterThread::handOver(const Write& write) {
  std::uint64_t ticket;
  {
    std::lock_guard lock(mutex_);
    if (failure_) std::rethrow_exception(failure_);
    queue_.push(write);
    ticket = ++ticketsIssued_;
  }
  handedOver_.notify_one();
  return ticket;
}

void WriterThread::waitFor(std::uint64_t ticket) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return ticketsDone_ >= ticket; });
}

void WriterThread::writeInTurn() {
  std::unique_lock lock(mutex_);
  for (;;) {
    handedOver_.wait(lock, [&] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;
    const Write write = queue_.front();
    // After a failure the run is lost: what follows is skipped, as it would
    // never have been reached had the failed write been done at once.
    const bool skip = failure_ != nullptr;
    lock.unlock();
    std::exception_ptr failure;
    if (!skip) {
      try {
        writeAll(write.fd, write.data, write.size, *write.name);
      } catch (...) {
        // Carried over to the caller, which throws it at its next hand-over.
        failure = std::current_exception();
      }
    }
    lock.lock();
    if (failure) failure_ = failure;
    queue_.pop();
    ++ticketsDone_;
    done_.notify_all();
  }
}

OutputWriter::OutputWriter(OutputWriter&& other) noexcept
    : capacity_(other.capacity_), writerThread_(other.writerThread_) {
  if (writerThread_) writerThread_->waitFor(other.lastTicket_);
  name_ = std::move(other.name_);
  fd_ = std::exchange(other.fd_, -1);
  used_ = std::exchange(other.used_, 0);
  storage_ = std::move(other.storage_);
  buffer_ = std::exchange(other.buffer_, nullptr);
}

OutputWriter::~OutputWriter() {
  // The writer thread may still be writing a buffer of this file.
  if (writerThread_) writerThread_->waitFor(lastTicket_);
  if (fd_ >= 0) ::close(fd_);
}

Status OutputWriter::create(std::string name) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Status::stop(StopKind::FileOpen);
  name_ = std::move(name);
  fd_ = fd;
  used_ = 0;
  if (!storage_) {
    storage_ = std::make_unique_for_overwrite<char[]>(writerThread_ ? 2 * capacity_ : capacity_);
    buffer_ = storage_.get();
  }
  return Status::ok();
}

void OutputWriter::appendLarge(std::string_view text) {
  flush();
  // Only a buffer may be handed over, never the caller's text, so a text
  // larger than a buffer goes out a buffer at a time.
  while (text.size() > capacity_) {
    std::memcpy(buffer_, text.data(), capacity_);
    used_ = capacity_;
    flush();
    text.remove_prefix(capacity_);
  }
  std::memcpy(buffer_, text.data(), text.size());
  used_ = text.size();
}

void OutputWriter::flush() {
  if (!writerThread_) {
    writeAll(fd_, buffer_, used_, name_);
    used_ = 0;
    return;
  }
  if (used_ == 0) return;
  const std::uint64_t previous =
      std::exchange(lastTicket_, writerThread_->handOver({fd_, buffer_, used_, &name_}));
  // The other buffer is free once its write is done.
  writerThread_->waitFor(previous);
  buffer_ = buffer_ == storage_.get() ? storage_.get() + capacity_ : storage_.get();
  used_ = 0;
}

void OutputWriter::close() {
  if (fd_ < 0) return;
  // Every earlier write, of any output, comes first; the rest is then
  // written here, since the caller would only wait for it.
  if (writerThread_) writerThread_->finish();
  writeAll(fd_, buffer_, used_, name_);
  used_ = 0;
  int result = ::close(std::exchange(fd_, -1));
  // A file system may only tell of a failed write when the file is closed.
  if (result != 0 && errno != EINTR) throw systemFailure("WriteError", name_, errno);
}

}  // namespace common
