// Dulmire's copy pass: the lines of the input dealt out to the part files.
#pragma once

#include <cstdint>
#include <span>

#include "common/line_reader.h"
#include "common/output_writer.h"

namespace Dulmire {

/// Copies every line still to come from `inputFile`, unchanged and ended
/// CR LF, into `fout`: lineCount / N + 1 lines to each part in turn, back to
/// the first part after the last should the input have grown since it was
/// counted. Only the end of the input ends the pass.
void copyPass(common::LineReader& inputFile, std::int64_t lineCount, std::span<common::OutputWriter> fout);

}  // namespace Dulmire
