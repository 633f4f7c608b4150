// How a run ends early: handled stops travel as values, unexpected failures
// as one exception type that only the run frame catches.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace common {

/// The ways a run can end with status 1 after printing its own message lines
/// on standard output. The run frame maps each kind to its lines.
enum class StopKind {
  None,              // no stop: the run goes on
  Usage,             // the wrong number of arguments
  FileOpen,          // an input that cannot be opened, an output that cannot be created
  NameConflict,      // the input is one of the outputs, by name or as the same file
  StringIndex,       // a character asked for outside a text
  NumberFormat,      // the numeric argument is out of syntax
  NumberOutOfRange,  // the numeric argument is outside the program's range
  InvalidLine,       // a line the program refuses, reported with its number
};

/// The result of a step that can stop the run.
struct [[nodiscard]] Status {
  StopKind kind = StopKind::None;

  static Status ok() { return {}; }
  static Status stop(StopKind kind) { return {kind}; }
  explicit operator bool() const { return kind == StopKind::None; }
};

/// A failure nothing can handle (a read or write error, a failed close): the
/// run frame reports it on standard error and ends with status 1. `name` is
/// the kind of failure, what() its message.
class UnexpectedFailure : public std::runtime_error {
 public:
  UnexpectedFailure(std::string name, const std::string& message)
      : std::runtime_error(message), name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

/// Builds the failure for a system call on `file` that failed with `error`.
UnexpectedFailure systemFailure(const char* name, const std::string& file, int error);

}  // namespace common
