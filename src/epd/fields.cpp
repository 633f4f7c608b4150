#include "epd/fields.h"

#include <cstdint>

#include "common/simd.h"

namespace epd {
namespace {

constexpr std::size_t kWindow = 64;
static_assert(common::kLinePadding >= kWindow);

// Bit i is set when Lcurr[i] is a separator, for the first 64 characters of
// a padded line or one of at least sixteen. A shorter line reads as if blanks
// followed it, so that its last field ends inside the mask.
std::uint64_t separatorMask(std::string_view Lcurr, LineBytes bytes) {
  const char* data = Lcurr.data();
  const std::size_t size = Lcurr.size();
  std::uint64_t mask = bytes == LineBytes::Padded || size >= kWindow
                           ? common::bits64(data, separatorBits16)
                           : common::bitsWithin(data, size, separatorBits16);
  // Without a branch: whether a line is shorter than 64 is hard to predict.
  const std::uint64_t shorter = size < kWindow;
  mask |= (~std::uint64_t{0} << (size % kWindow)) & (0 - shorter);
  return mask;
}

// `bits` without its lowest set bit.
constexpr std::uint64_t withoutLowest(std::uint64_t bits) { return bits & (bits - 1); }

// Takes the first four fields; false, with the fields unspecified, when the
// line has fewer.
bool takeFourFields(FieldSplitter& data, std::string_view (&fields)[4]) {
  for (std::string_view& field : fields) {
    if (!data.next(field)) return false;
  }
  return true;
}

}  // namespace

void splitFields(std::string_view Lcurr, EpdRecord& record, LineBytes bytes) {
  // Most lines have their first four fields inside their first 64
  // characters: one mask of separators then gives every field's bounds, the
  // first characters of runs of field characters and the first separators
  // after them. Other lines take the splitter field by field.
  if (bytes == LineBytes::Padded || Lcurr.size() >= 16) {
    const std::uint64_t inField = ~separatorMask(Lcurr, bytes);
    std::uint64_t starts = inField & ~(inField << 1);
    std::uint64_t ends = ~inField & (inField << 1);
    // A fourth field ends inside the mask.
    if (withoutLowest(withoutLowest(withoutLowest(ends))) != 0) {
      const char* data = Lcurr.data();
      std::string_view fields[4];
      std::size_t end = 0;
      for (std::string_view& field : fields) {
        const std::size_t begin = __builtin_ctzll(starts);
        end = __builtin_ctzll(ends);
        field = std::string_view(data + begin, end - begin);
        starts = withoutLowest(starts);
        ends = withoutLowest(ends);
      }
      record = {fields[0], fields[1], fields[2], fields[3], std::string_view(data + end, Lcurr.size() - end)};
      return;
    }
    if (Lcurr.size() < kWindow) {
      // The mask held the whole line, and fewer than four fields.
      record = {};
      return;
    }
  }
  FieldSplitter data(Lcurr);
  std::string_view fields[4];
  if (!takeFourFields(data, fields)) {
    record = {};
    return;
  }
  record = {fields[0], fields[1], fields[2], fields[3], data.rest()};
}

std::string_view placementField(std::string_view Lcurr, LineBytes bytes) {
  EpdRecord record;
  splitFields(Lcurr, record, bytes);
  return record.T1;
}

}  // namespace epd
