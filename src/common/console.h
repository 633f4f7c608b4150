// Standard output and standard error as the programs use them: one message a
// line, ended CR LF, written at once and never held back behind the program.
#pragma once

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace common {

/// A number in plain decimal: a minus sign when negative, no leading zeros,
/// no grouping.
class Decimal {
 public:
  explicit Decimal(std::int64_t value)
      : length_(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_) {}
  operator std::string_view() const { return {digits_, length_}; }

 private:
  char digits_[24];
  std::size_t length_;
};

/// Writes the parts, then CR LF, to standard output as one line. A failed
/// write is ignored: messages are best effort, and a closed stdout must not
/// stop the run.
void printLine(std::initializer_list<std::string_view> parts);
inline void printLine(std::string_view text) { printLine({text}); }

/// Writes the first line of the report of an unexpected failure to standard
/// error: `Exception in thread "main" name: message`.
void printFailure(std::string_view name, std::string_view message);

}  // namespace common
