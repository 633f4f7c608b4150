// Reading the numeric command-line argument of Quorley and Dulmire.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace common {

/// Reads `text` as a decimal number, cut toward zero and clamped to the 32-bit
/// range; returns nullopt when the text is out of syntax (a number-format
/// failure for the caller to report).
std::optional<std::int32_t> parseNumberArgument(std::string_view text);

}  // namespace common
