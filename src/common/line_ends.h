// Counts the line ends in a block of bytes, for a pass that needs only the
// number of lines: a line ends at LF, at CR, or at a CR LF pair.
#pragma once

#include <cstdint>
#include <string_view>

namespace common {

/// Counts the line ends in `bytes`: every CR, and every LF but one that
/// completes a CR LF pair, so that a pair counts once, at its CR. `afterCr`
/// says whether the byte just before `bytes` was a CR, so that a pair split
/// between two blocks counts once too; on return it says whether the last
/// byte of `bytes` was a CR, and is unchanged when `bytes` is empty.
/// It takes 64 bytes at a time.
std::int64_t countLineEnds(std::string_view bytes, bool& afterCr);

/// The same count a byte at a time: what the tests hold the wide count to,
/// and what takes the last bytes of a block.
std::int64_t countLineEndsPlain(std::string_view bytes, bool& afterCr);

}  // namespace common
