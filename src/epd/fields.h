// An EPD line cut into its fields: the four that every position has, and the
// operations after them.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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
    at_ = skipAboveBlank(at_ + 1, end_);
    while (at_ != end_ && !isSeparator(*at_)) ++at_;
    field = std::string_view(begin, at_ - begin);
    return true;
  }

  /// What is still to be taken.
  std::string_view rest() const { return std::string_view(at_, end_ - at_); }

 private:
  static bool isSeparator(char c) { return detail::kSeparators[static_cast<unsigned char>(c)]; }

  /// Skips eight characters at a time while none has a code of 32 or less,
  /// which no separator has: a placement field is passed in a few steps.
  static const char* skipAboveBlank(const char* at, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    while (end - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, at, 8);
      // Sets a high bit in some byte exactly when a byte is below 33; bytes
      // of 128 and above never count.
      if (((word - kOnes * 33) & ~word & kHighBits) != 0) break;
      at += 8;
    }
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
