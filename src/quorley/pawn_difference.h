// Quorley's measure of a position: how far the pawn counts of the two sides
// lie apart.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/line_bytes.h"

namespace Quorley {

/// The absolute difference between the "P" and the "p" in the placement
/// field `T`, read as plain text without any validation.
/// A padded placement is counted the quicker, 64 characters at once.
std::int64_t pawnBalanceDifference(std::string_view T, common::LineBytes bytes = common::LineBytes::Exact);

}  // namespace Quorley
