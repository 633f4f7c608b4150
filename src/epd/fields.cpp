#include "epd/fields.h"

#include <algorithm>
#include <cstdint>

namespace epd {
namespace {

constexpr std::size_t kWindow = 64;

// Bit i is set when Lcurr[i] is a separator, for the first 64 characters of
// a line of at least sixteen. A shorter line reads as if blanks followed it,
// so that its last field ends inside the mask. Every load lies inside the
// line: the last, partial sixteen are read as the sixteen that end the line.
std::uint64_t separatorMask(std::string_view Lcurr) {
  const char* data = Lcurr.data();
  const std::size_t size = Lcurr.size();
  const std::size_t whole = std::min(size, kWindow) / 16;
  std::uint64_t mask = 0;
  for (std::size_t k = 0; k < whole; ++k) {
    mask |= static_cast<std::uint64_t>(separatorBits16(data + 16 * k)) << (16 * k);
  }
  if (size < kWindow) {
    if (const std::size_t left = size % 16; left > 0) {
      const std::uint32_t tail = separatorBits16(data + size - 16) >> (16 - left);
      mask |= static_cast<std::uint64_t>(tail) << (16 * whole);
    }
    mask |= ~std::uint64_t{0} << size;
  }
  return mask;
}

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
  // Most lines have their first four fields inside their first 64
  // characters: one mask of separators then gives every field's bounds, the
  // first characters of runs of field characters and the first separators
  // after them. Other lines take the splitter field by field.
  if (Lcurr.size() >= 16) {
    const std::uint64_t inField = ~separatorMask(Lcurr);
    std::uint64_t starts = inField & ~(inField << 1);
    std::uint64_t ends = ~inField & (inField << 1);
    if (std::uint64_t fourth = ends; (fourth &= fourth - 1, fourth &= fourth - 1, fourth &= fourth - 1) != 0) {
      const char* data = Lcurr.data();
      std::string_view fields[4];
      std::size_t end = 0;
      for (std::string_view& field : fields) {
        const std::size_t begin = __builtin_ctzll(starts);
        end = __builtin_ctzll(ends);
        field = std::string_view(data + begin, end - begin);
        starts &= starts - 1;
        ends &= ends - 1;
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

std::string_view placementField(std::string_view Lcurr) {
  EpdRecord record;
  splitFields(Lcurr, record);
  return record.T1;
}

}  // namespace epd
