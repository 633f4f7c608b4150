#include "epd/input_line.h"

namespace epd {
namespace {

bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::string_view trimLine(std::string_view line) {
  std::size_t begin = 0;
  std::size_t end = line.size();
  while (begin < end && isTrimmed(line[begin])) ++begin;
  while (end > begin && isTrimmed(line[end - 1])) --end;
  return line.substr(begin, end - begin);
}

std::string_view removeByteOrderMark(std::string_view line) {
  // Compared byte by byte: the line may be any 8-bit text, UTF-8 or not.
  if (line.size() > 2 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  return line;
}

bool readInputLine(common::Run& run) {
  std::string_view line;
  if (!run.input.next(line)) return false;
  ++run.inputLineCounter;
  run.Lcurr = removeByteOrderMark(trimLine(line));
  return true;
}

}  // namespace epd
