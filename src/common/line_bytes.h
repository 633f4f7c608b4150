// How far behind the start of a text memory may be read. The lines of the
// line reader have room behind them, so that they can be scanned and copied
// in fixed wide steps, without a test for their end at every step.
#pragma once

#include <cstddef>

namespace common {

/// The bytes that may be read from the start of a line the line reader
/// delivers, or of any part of it, whatever the line's length.
inline constexpr std::size_t kLinePadding = 128;

/// How much may be read from the start of a text: its own bytes only, or
/// kLinePadding bytes, as for a line of the line reader or any part of one.
enum class LineBytes { Exact, Padded };

}  // namespace common
