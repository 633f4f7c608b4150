// An EPD line cut into its fields: the four that every position has, and the
// operations after them.
#pragma once

#include <string>
#include <string_view>

#include "common/line_bytes.h"
#include "epd/separators.h"

namespace epd {

/// Hands out the fields of a text one by one: the longest runs of characters
/// other than blank, TAB, LF, CR and FF.
class FieldSplitter {
 public:
  explicit FieldSplitter(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  /// Takes the next field; false when none is left.
  bool next(std::string_view& field) {
    while (at_ != end_ && isSeparator(*at_)) ++at_;
    if (at_ == end_) return false;
    const char* begin = at_++;
    for (; end_ - at_ >= 16; at_ += 16) {
      if (const std::uint32_t found = separatorBits16(at_); found != 0) {
        at_ += __builtin_ctz(found);
        field = std::string_view(begin, at_ - begin);
        return true;
      }
    }
    while (at_ != end_ && !isSeparator(*at_)) ++at_;
    field = std::string_view(begin, at_ - begin);
    return true;
  }

  /// What is still to be taken.
  std::string_view rest() const { return std::string_view(at_, end_ - at_); }

 private:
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

/// A padded line is split the quicker: its first 64 bytes are taken at once.
using common::LineBytes;

/// Fills `record` from a non-blank line; with fewer than four fields every
/// part of it is left empty. The views point into `Lcurr`.
void splitFields(std::string_view Lcurr, EpdRecord& record, LineBytes bytes = LineBytes::Exact);

/// Appends `TN`, the further fields of `record` each after one blank, to
/// `out`: a std::string, or an output writer, so that a rewritten line goes
/// straight into its file.
template <class Out>
void appendTN(const EpdRecord& record, Out& out) {
  FieldSplitter data(record.further);
  for (std::string_view field; data.next(field);) {
    out.append(std::string_view(" "));
    out.append(field);
  }
}

/// Sets `TN` to the further fields of `record`, each after one blank; "" when
/// there are none.
inline void buildTN(const EpdRecord& record, std::string& TN) {
  TN.clear();
  appendTN(record, TN);
}

/// The placement field of a line of four or more fields, else "".
std::string_view placementField(std::string_view Lcurr, LineBytes bytes = LineBytes::Exact);

}  // namespace epd
