// An EPD line cut into its fields: the four that every position has, and the
// operations after them.
#pragma once

#include <string>
#include <string_view>

#include "common/line_bytes.h"
#include "common/output_writer.h"
#include "epd/separators.h"

namespace epd {

/// A padded line is split the quicker, its characters taken many at once.
using common::LineBytes;

/// Hands out the fields of a text one by one: the longest runs of characters
/// other than blank, TAB, LF, CR and FF.
class FieldSplitter {
 public:
  explicit FieldSplitter(std::string_view text, LineBytes bytes = LineBytes::Exact)
      : at_(text.data()), end_(text.data() + text.size()), padded_(bytes == LineBytes::Padded) {}

  /// Takes the next field; false when none is left.
  bool next(std::string_view& field) {
    while (at_ != end_ && isSeparator(*at_)) ++at_;
    if (at_ == end_) return false;
    const char* begin = at_++;
    if (padded_) {
      // Sixteen at a time up to the end and past it, with no test of single
      // characters: the end then counts as a separator.
      for (;; at_ += 16) {
        if (const std::uint32_t found = separatorBits16(at_); found != 0 || end_ - at_ <= 16) {
          const std::size_t left = static_cast<std::size_t>(end_ - at_);
          const std::size_t stop = found != 0 ? __builtin_ctz(found) : 16;
          at_ += stop < left ? stop : left;
          break;
        }
      }
    } else {
      for (; end_ - at_ >= 16; at_ += 16) {
        if (const std::uint32_t found = separatorBits16(at_); found != 0) {
          at_ += __builtin_ctz(found);
          field = std::string_view(begin, at_ - begin);
          return true;
        }
      }
      while (at_ != end_ && !isSeparator(*at_)) ++at_;
    }
    field = std::string_view(begin, at_ - begin);
    return true;
  }

  /// What is still to be taken.
  std::string_view rest() const { return std::string_view(at_, end_ - at_); }

 private:
  const char* at_;
  const char* end_;
  bool padded_;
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
void splitFields(std::string_view Lcurr, EpdRecord& record, LineBytes bytes = LineBytes::Exact);

/// Writes `TN`, the further fields of `record` each after one blank, straight
/// into `out`, as part of a rewritten line.
inline void appendTN(const EpdRecord& record, common::OutputWriter& out, LineBytes bytes) {
  FieldSplitter data(record.further, bytes);
  for (std::string_view field; data.next(field);) {
    out.append(" ");
    out.append(field, bytes);
  }
}

/// Sets `TN` to the further fields of `record`, each after one blank; "" when
/// there are none.
inline void buildTN(const EpdRecord& record, std::string& TN) {
  TN.clear();
  FieldSplitter data(record.further);
  for (std::string_view field; data.next(field);) {
    TN += ' ';
    TN += field;
  }
}

/// The placement field of a line of four or more fields, else "".
std::string_view placementField(std::string_view Lcurr, LineBytes bytes = LineBytes::Exact);

}  // namespace epd
