#include "epd/fields.h"

namespace epd {
namespace {

// Takes the first four fields; false, with the fields unspecified, when the
// line has fewer.
bool takeFourFields(FieldSplitter& data, std::string_view (&fields)[4]) {
  for (std::string_view& field : fields) {
    if (!data.next(field)) return false;
  }
  return true;
}

}  // namespace

void splitFields(std::string_view Lcurr, EpdRecord& record) {
  FieldSplitter data(Lcurr);
  std::string_view fields[4];
  if (!takeFourFields(data, fields)) {
    record = {};
    return;
  }
  record = {fields[0], fields[1], fields[2], fields[3], data.rest()};
}

void buildTN(const EpdRecord& record, std::string& TN) {
  TN.clear();
  FieldSplitter data(record.further);
  for (std::string_view field; data.next(field);) {
    TN += ' ';
    TN += field;
  }
}

std::string_view placementField(std::string_view Lcurr) {
  FieldSplitter data(Lcurr);
  std::string_view fields[4];
  return takeFourFields(data, fields) ? fields[0] : std::string_view();
}

}  // namespace epd
