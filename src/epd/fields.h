// An EPD line cut into its fields: the four that every position has, and the
// operations after them.
#pragma once

#include <string>
#include <string_view>

namespace epd {

/// Hands out the fields of a text one by one: the longest runs of characters
/// other than blank, TAB, LF, CR and FF.
class FieldSplitter {
 public:
  explicit FieldSplitter(std::string_view text) : rest_(text) {}

  /// Takes the next field; false when none is left.
  bool next(std::string_view& field);

 private:
  std::string_view rest_;
};

struct EpdRecord {
  std::string_view T1;  // piece placement
  std::string_view T2;  // side to move
  std::string_view T3;  // castling rights
  std::string_view T4;  // en passant target square
  std::string TN;       // every further field, each after one blank
};

/// Fills `record` from a non-blank line; with fewer than four fields every
/// part of it is left empty. The views point into `Lcurr`.
void splitFields(std::string_view Lcurr, EpdRecord& record);

/// The placement field of a line of four or more fields, else "".
std::string_view placementField(std::string_view Lcurr);

}  // namespace epd
