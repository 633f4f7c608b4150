// Quorley: sorts the records of an EPD file by how far the numbers of white
// and black pawns differ: outPD.epd at least the minimum, excludePD.epd below.
#include "common/run_frame.h"
#include "epd/fields.h"
#include "epd/input_line.h"
#include "quorley/pawn_difference.h"

namespace Quorley {
namespace {

using common::Status;

constexpr std::string_view kUsage[] = {
    "\nQuorley 1.01",
    "\nsyntax: Quorley filename.epd min_pawn_difference",
    "\nexample: Quorley alpha.epd 1",
    "\nexample: Quorley alpha.epd 5",
    "\noutput: outPD.epd, excludePD.epd",
};
constexpr std::string_view kConflictNames[] = {"OUTPD.EPD", "EXCLUDEPD.EPD"};
constexpr std::string_view kOutputs[] = {"outPD.epd", "excludePD.epd"};
constexpr std::string_view kCountLabels[] = {
    "\nNumber of records in outPD.epd is ",
    "\nNumber of records in excludePD.epd is ",
};
constexpr common::NumberArgument kMinimum = {
    .min = 1,
    .max = 8,
    .outOfRangeMessage = "\nInvalid minimun Pawn Difference. Must be from 1 to 8.",
    .rangeTest = common::RangeTest::AfterOpening,
};

Status readInput(common::Run& run) {
  common::OutputWriter& fout = run.output(0);
  common::OutputWriter& fout2 = run.output(1);
  std::int64_t& numRecords = run.numin;
  std::int64_t& keepCount1 = run.counts[0];
  std::int64_t& keepCount2 = run.counts[1];
  const std::int32_t iminPawnDifference = run.number;

  while (epd::readInputLine(run)) {
    // Every line counts as a record here, blank and short ones included.
    ++numRecords;
    const std::string_view L = run.Lcurr;
    const std::string_view T = epd::placementField(L, common::LineBytes::Padded);
    if (T.empty()) continue;
    // The output is chosen by a selection, not a branch: a third of the
    // records or so go one way, with no pattern to predict.
    const bool kept = pawnBalanceDifference(T, common::LineBytes::Padded) >= iminPawnDifference;
    common::OutputWriter& output = kept ? fout : fout2;
    output.writeLine(L, common::LineBytes::Padded);
    keepCount1 += kept;
    keepCount2 += !kept;
  }
  return Status::ok();
}

constexpr common::Program kProgram = {
    .argumentCount = 2,
    .usageLines = kUsage,
    .conflictNames = kConflictNames,
    .conflictMessage = "\nInput filename conflicts with an outIut filename.",
    .fileNotFoundForm = common::FileNotFoundForm::TwoLines,
    .number = &kMinimum,
    .openingOrder = common::OpeningOrder::OutputsFirst,
    .outputNames = kOutputs,
    .readInput = readInput,
    .recordsSeparator = " is ",
    .countLabels = kCountLabels,
    .finishedLine = "\nfinished: be sure to rename/copy outPD.epd and excludePD.epd",
};

}  // namespace

int main(int argc, char** argv) { return common::run(argc, argv, kProgram); }

}  // namespace Quorley

int main(int argc, char** argv) { return Quorley::main(argc, argv); }
