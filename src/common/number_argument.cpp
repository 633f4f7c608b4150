#include "common/number_argument.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <string>

namespace common {
namespace {

// Control characters 9..13 and the separators 28..31 count as blanks along
// with the space; every other byte, 0xA0 included, is part of the text.
bool isBlank(char c) {
  auto code = static_cast<unsigned char>(c);
  return (code >= 9 && code <= 13) || (code >= 28 && code <= 32);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::int32_t> parseNumberArgument(std::string_view text) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

  // Only the end is trimmed before the type suffix, so "3 d" keeps its blank
  // and is refused while "3d " is read.
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (!text.empty()) {
    char last = text.back();
    if (last == 'f' || last == 'F' || last == 'd' || last == 'D') text.remove_suffix(1);
  }
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);

  // Our own scanner: strtod and from_chars take words, hex and blanks that
  // must be refused, and from_chars refuses a leading '+' that must pass.
  std::size_t at = 0;
  auto take = [&](char a, char b) {
    bool found = at < text.size() && (text[at] == a || text[at] == b);
    if (found) ++at;
    return found;
  };
  auto digits = [&] {
    std::size_t from = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return text.substr(from, at - from);
  };

  bool negative = text.starts_with('-');
  take('+', '-');
  std::string_view whole = digits();
  std::string_view fraction;
  if (take('.', '.')) fraction = digits();
  if (whole.empty() && fraction.empty()) return std::nullopt;

  // The exponent stops growing far beyond any length of digits a text can
  // have, so a long run of exponent digits cannot overflow yet still decides
  // the magnitude.
  constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;
  std::int64_t exponent = 0;
  if (take('e', 'E')) {
    bool negativeExponent = at < text.size() && text[at] == '-';
    take('+', '-');
    std::string_view exponentDigits = digits();
    if (exponentDigits.empty()) return std::nullopt;
    for (char c : exponentDigits) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (c - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (at != text.size()) return std::nullopt;

  // Rewrite as 0.<significant digits> x 10^scale so the magnitude is known
  // before any conversion, whatever zeros or exponent digits the text held.
  std::string significant(whole);
  significant += fraction;
  std::size_t first = significant.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  std::int64_t scale = static_cast<std::int64_t>(whole.size()) - static_cast<std::int64_t>(first) + exponent;

  // At 10^10 and beyond the value (infinity included) is past either bound;
  // below 0.1 it cannot round up to 1 and cuts to 0.
  if (scale > 10) return negative ? kMin : kMax;
  if (scale < 0) return 0;

  // In this range from_chars never leaves the finite doubles, and it rounds
  // to nearest, ties to even, without a locale.
  std::string canonical = "0." + significant.substr(first) + "e" + std::to_string(scale);
  double value = 0;
  std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
  if (negative) value = -value;

  if (value >= kMax) return kMax;
  if (value <= kMin) return kMin;
  return static_cast<std::int32_t>(value);
}

}  // namespace common
