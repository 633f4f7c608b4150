// An EPD line cut into its fields: the four that every position has, and the
// operations after them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace epd {

namespace detail {
constexpr std::array<bool, 256> kSeparators = [] {
  std::array<bool, 256> separators{};
  for (unsigned char c : {' ', '\t', '\n', '\r', '\f'}) separators[c] = true;
  return separators;
}();
}  // namespace detail

/// Hands out the fields of a text one by one: the longest runs of characters
/// other than blank, TAB, LF, CR and FF.
class FieldSplitter {
 public:
  explicit FieldSplitter(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  /// Takes the next field; false when none is left.
  bool next(std::string_view& field) {
    while (at_ != end_ && isSeparator(*at_)) ++at_;
    if (at_ == end_) return false;
    const char* begin = at_;
    // Every separator has a code of 32 or less; other such characters (NUL,
    // VT) belong to the field and the search goes on behind them.
    do {
      at_ = findCodeAtMost32(at_ + 1, end_);
    } while (at_ != end_ && !isSeparator(*at_));
    field = std::string_view(begin, at_ - begin);
    return true;
  }

  /// What is still to be taken.
  std::string_view rest() const { return std::string_view(at_, end_ - at_); }

 private:
  static bool isSeparator(char c) { return detail::kSeparators[static_cast<unsigned char>(c)]; }

  /// The first character at or after `at` with a code of 32 or less, or
  /// `end`. Every line passes through here field by field, so sixteen
  /// characters are looked at in one step where the processor allows it.
  static const char* findCodeAtMost32(const char* at, const char* end) {
#if defined(__SSE2__)
    const __m128i k32 = _mm_set1_epi8(32);
    for (; end - at >= 16; at += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      // The smaller of a byte and 32, both unsigned, is the byte itself
      // exactly when the byte is 32 or less.
      const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(chunk, k32), chunk));
      if (found != 0) return at + __builtin_ctz(static_cast<unsigned>(found));
    }
#endif
    while (at != end && static_cast<unsigned char>(*at) > 32) ++at;
    return at;
  }

  const char* at_;
  const char* end_;
};

struct EpdRecord {
  std::string_view T1;  // piece placement
  std::string_view T2;  // side to move
  std::string_view T3;  // castling rights
  std::string_view T4;  // en passant target square
  /// The line after T4, spacing as read: the fields that make up TN.
  std::string_view further;
};

/// Fills `record` from a non-blank line; with fewer than four fields every
/// part of it is left empty. The views point into `Lcurr`.
void splitFields(std::string_view Lcurr, EpdRecord& record);

/// Sets `TN` to the further fields of `record`, each after one blank; "" when
/// there are none. Built only for a line that is rewritten, so that the
/// common line is never scanned past its fourth field.
void buildTN(const EpdRecord& record, std::string& TN);

/// The placement field of a line of four or more fields, else "".
std::string_view placementField(std::string_view Lcurr);

}  // namespace epd
