// The line front end of the EPD programs: each line trimmed, counted, and
// freed of a UTF-8 byte-order mark.
#pragma once

#include <string_view>

#include "common/run_frame.h"

namespace epd {

/// Removes every character with a code from 0 to 32 at both ends.
std::string_view trimLine(std::string_view line);

/// Removes the bytes 239 187 191 from the start of a line longer than two
/// characters; nothing else, so blanks behind the mark stay.
std::string_view removeByteOrderMark(std::string_view line);

/// Takes the next line of the run's input into `run.Lcurr`, trimmed and
/// without a leading mark, and counts it in `run.inputLineCounter`. Returns
/// false at the end of the input, leaving both unchanged.
bool readInputLine(common::Run& run);

}  // namespace epd
