#include "epd/fields.h"

#include <array>

namespace epd {
namespace {

constexpr std::array<bool, 256> kSeparators = [] {
  std::array<bool, 256> separators{};
  for (unsigned char c : {' ', '\t', '\n', '\r', '\f'}) separators[c] = true;
  return separators;
}();

bool isSeparator(char c) { return kSeparators[static_cast<unsigned char>(c)]; }

// Takes the first four fields; false, with the fields unspecified, when the
// line has fewer.
bool takeFourFields(FieldSplitter& data, std::string_view (&fields)[4]) {
  for (std::string_view& field : fields) {
    if (!data.next(field)) return false;
  }
  return true;
}

}  // namespace

bool FieldSplitter::next(std::string_view& field) {
  std::size_t begin = 0;
  while (begin < rest_.size() && isSeparator(rest_[begin])) ++begin;
  if (begin == rest_.size()) {
    rest_ = {};
    return false;
  }
  std::size_t end = begin + 1;
  while (end < rest_.size() && !isSeparator(rest_[end])) ++end;
  field = rest_.substr(begin, end - begin);
  rest_.remove_prefix(end);
  return true;
}

void splitFields(std::string_view Lcurr, EpdRecord& record) {
  record.TN.clear();
  FieldSplitter data(Lcurr);
  std::string_view fields[4];
  if (!takeFourFields(data, fields)) {
    record.T1 = record.T2 = record.T3 = record.T4 = {};
    return;
  }
  record.T1 = fields[0];
  record.T2 = fields[1];
  record.T3 = fields[2];
  record.T4 = fields[3];
  for (std::string_view field; data.next(field);) {
    record.TN += ' ';
    record.TN += field;
  }
}

std::string_view placementField(std::string_view Lcurr) {
  FieldSplitter data(Lcurr);
  std::string_view fields[4];
  return takeFourFields(data, fields) ? fields[0] : std::string_view();
}

}  // namespace epd
