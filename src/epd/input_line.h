// The line front end of the EPD programs: each line trimmed, counted, and
// freed of a UTF-8 byte-order mark.
#pragma once

#include <string_view>

#include "common/run_frame.h"

namespace epd {

/// Removes every character with a code from 0 to 32 at both ends.
inline std::string_view trimLine(std::string_view line) {
  auto trimmed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t begin = 0;
  std::size_t end = line.size();
  while (begin < end && trimmed(line[begin])) ++begin;
  while (end > begin && trimmed(line[end - 1])) --end;
  return std::string_view(line.data() + begin, end - begin);
}

/// Removes the bytes 239 187 191 from the start of a line longer than two
/// characters; nothing else, so blanks behind the mark stay.
inline std::string_view removeByteOrderMark(std::string_view line) {
  // Compared byte by byte: the line may be any 8-bit text, UTF-8 or not.
  if (line.size() > 2 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  return line;
}

/// Takes the next line of the run's input into `run.Lcurr`, trimmed and
/// without a leading mark, and counts it in `run.inputLineCounter`. Returns
/// false at the end of the input, leaving both unchanged.
inline bool readInputLine(common::Run& run) {
  std::string_view line;
  if (!run.input.next(line)) return false;
  ++run.inputLineCounter;
  run.Lcurr = removeByteOrderMark(trimLine(line));
  return true;
}

}  // namespace epd
