// Halvine's test for tripled pawns, read straight from the placement field.
#pragma once

#include <string_view>

#include "common/line_bytes.h"

namespace Halvine {

/// Whether the board that epd::decodeBoard lays out from the placement `T1`
/// holds more than two white pawns, or more than two black pawns, on some
/// file; the colours are counted apart, ranks 1 and 8 included. Reads no byte
/// beyond an exact `T1`; a padded one is taken in a fixed number of steps.
bool hasTripledPawns(std::string_view T1, common::LineBytes bytes = common::LineBytes::Exact);

namespace detail {

/// The same test one character at a time, for processors without SSE2 and
/// for placements of fewer than sixteen characters.
bool hasTripledPawnsPlain(std::string_view T1);

}  // namespace detail

}  // namespace Halvine
