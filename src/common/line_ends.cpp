#include "common/line_ends.h"

#include <cstddef>

#include "common/simd.h"

namespace common {

std::int64_t countLineEndsPlain(std::string_view bytes, bool& afterCr) {
  if (bytes.empty()) return 0;
  std::int64_t count = bytes[0] == '\r' || (bytes[0] == '\n' && !afterCr);
  // Each byte looks back at the one before it rather than carrying a flag,
  // and & and | stand for && and || so that no branch is left: both let the
  // compiler take many bytes at once.
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    count += (bytes[i] == '\r') | ((bytes[i] == '\n') & (bytes[i - 1] != '\r'));
  }
  afterCr = bytes.back() == '\r';
  return count;
}

std::int64_t countLineEnds(std::string_view bytes, bool& afterCr) {
  std::uint64_t crBefore = afterCr ? 1 : 0;  // whether the byte before this group is a CR
  std::int64_t count = 0;
  std::size_t i = 0;
  for (; i + 64 <= bytes.size(); i += 64) {
    const std::uint64_t crs = equalBits64(bytes.data() + i, '\r');
    const std::uint64_t lfs = equalBits64(bytes.data() + i, '\n');
    // (crs << 1) | crBefore marks the bytes that follow a CR, so the LFs left
    // by the mask are those outside a CR LF pair. A CR and an LF never share
    // a bit, hence one count covers both.
    count += countBits(crs | (lfs & ~((crs << 1) | crBefore)));
    crBefore = crs >> 63;
  }
  // Fewer than 64 bytes remain: a wide load would read past the block.
  afterCr = crBefore != 0;
  return count + countLineEndsPlain(bytes.substr(i), afterCr);
}

}  // namespace common
