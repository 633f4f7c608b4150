// Dulmire: cuts a text file into 2 to 5 part files of consecutive lines,
// pt1.txt onward, counting the lines in a first reading and copying them in a
// second, so that no input is too large for memory.
#include "common/run_frame.h"
#include "dulmire/copy_pass.h"

namespace Dulmire {
namespace {

using common::Status;

constexpr std::string_view kUsage[] = {
    "\nDulmire.exe 1.05",
    "\nsyntax: Dulmire textfile_name split_num",
    "\nexample: Dulmire alpha.txt 3",
    "\noutput: pt1.txt, pt2.txt, ... , pt5.txt",
    "\ncomment: the split number must be 2-5",
};
// Every part name is refused, whatever the number of parts: the number is
// read only after this check.
constexpr std::string_view kConflictNames[] = {"PT1.TXT", "PT2.TXT", "PT3.TXT", "PT4.TXT", "PT5.TXT"};
constexpr std::string_view kPartFiles[] = {"pt1.txt", "pt2.txt", "pt3.txt", "pt4.txt", "pt5.txt"};
constexpr common::NumberArgument kParts = {
    .min = 2,
    .max = 5,
    .outOfRangeMessage = "\nNumber of Files must be a number 2 to 5",
    .rangeTest = common::RangeTest::BeforeOpening,
};

Status readInput(common::Run& run) {
  run.inputLineCounter = run.input.countRemainingLines();
  if (Status status = run.reopenInput(); !status) return status;
  copyPass(run.input, run.inputLineCounter, run.outputs);
  return Status::ok();
}

constexpr common::Program kProgram = {
    .argumentCount = 2,
    .usageLines = kUsage,
    .conflictNames = kConflictNames,
    .conflictMessage = "\nInput filename conflicts with an output filename.",
    .fileNotFoundForm = common::FileNotFoundForm::TwoLines,
    .number = &kParts,
    .openingOrder = common::OpeningOrder::OutputsFirst,
    .outputNames = kPartFiles,
    .outputCount = common::OutputCount::TheNumber,
    .readInput = readInput,
    .inputReading = common::InputReading::Twice,
    .finishedLine = "\nfinished: be sure to rename/copy pt*.txt",
};

}  // namespace

int main(int argc, char** argv) { return common::run(argc, argv, kProgram); }

}  // namespace Dulmire

int main(int argc, char** argv) { return Dulmire::main(argc, argv); }
