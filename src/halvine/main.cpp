// Halvine: sorts the records of an EPD file into outTP.epd, the positions
// with tripled pawns, and excludeTP.epd, all others.
#include "common/run_frame.h"
#include "epd/fields.h"
#include "epd/input_line.h"
#include "halvine/tripled_pawns.h"

namespace Halvine {
namespace {

using common::Status;

constexpr std::string_view kUsage[] = {
    "\nHalvine.exe 1.00",
    "\nsyntax: Halvine filename.epd",
    "\noutput: outTP.epd, excludeTP.epd",
};
constexpr std::string_view kConflictNames[] = {"OUTTP.EPD", "EXCLUDETP.EPD"};
constexpr std::string_view kOutputs[] = {"outTP.epd", "excludeTP.epd"};
// The labels follow the order of run.counts: [0] counts the records in outTP.epd and [1] counts
// those in excludeTP.epd.
constexpr std::string_view kCountLabels[] = {
    "\nNumber of records in outTP.epd = ",
    "\nNumber of records in excludeTP.epd = ",
};

Status readInput(common::Run& run) {
  common::OutputWriter& fout1 = run.output(0);
  common::OutputWriter& fout2 = run.output(1);
  std::int64_t& numout1 = run.counts[0];
  std::int64_t& numout2 = run.counts[1];

  while (epd::readInputLine(run)) {
    const std::string_view Lcurr = run.Lcurr;
    // Blank lines go to outTP.epd only, as empty lines, and none of the counts include them.
    if (Lcurr.empty()) {
      fout1.endLine();
      continue;
    }
    ++run.numin;
    // A line of one to three fields has no placement and so no pawns.
    if (hasTripledPawns(epd::placementField(Lcurr, common::LineBytes::Padded), common::LineBytes::Padded)) {
      // The line is written trimmed and without a leading byte-order mark, exactly as
      // readInputLine left it in run.Lcurr.
      fout1.writeLine(Lcurr, common::LineBytes::Padded);
      ++numout1;
    } else {
      // Every other non-blank line lands here, including one whose placement field came back
      // empty.
      fout2.writeLine(Lcurr, common::LineBytes::Padded);
      ++numout2;
    }
  }
  return Status::ok();
}

constexpr common::Program kProgram = {
    .argumentCount = 1,
    .usageLines = kUsage,
    .conflictNames = kConflictNames,
    .conflictMessage = "\nInput filename conflicts with an output filename.",
    .fileNotFoundForm = common::FileNotFoundForm::OneLine,
    .openingOrder = common::OpeningOrder::InputFirst,
    .outputNames = kOutputs,
    .readInput = readInput,
    .recordsSeparator = " = ",
    .countLabels = kCountLabels,
    .finishedLine = "\nfinished: be sure to rename/copy outTP.epd, excludeTP.epd",
};

}  // namespace

int main(int argc, char** argv) { return common::run(argc, argv, kProgram); }

}  // namespace Halvine

// The global entry point only forwards to Halvine::main.
int main(int argc, char** argv) { return Halvine::main(argc, argv); }
