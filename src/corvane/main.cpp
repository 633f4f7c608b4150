// Corvane: copies an EPD file to outEP.epd with every false en passant
// target square replaced by "-", and logs each removal in manifest-ep.
#include "common/console.h"
#include "common/run_frame.h"
#include "corvane/en_passant.h"
#include "epd/board.h"
#include "epd/fields.h"
#include "epd/input_line.h"

namespace Corvane {
namespace {

using common::Status;
using common::StopKind;

// The usage text that the shared run frame prints when the program is called wrongly.
constexpr std::string_view kUsage[] = {
    "\nCorvane.exe 1.07",
    "\nsyntax: Corvane filename.epd",
    "\noutput: outEP.epd, manifest-ep",
};
constexpr std::string_view kConflictNames[] = {"OUTEP.EPD"};
constexpr std::string_view kOutputs[] = {"outEP.epd", "manifest-ep"};
// The labels follow the order of run.counts: [0] counts the records written to outEP.epd and [1]
// counts the squares removed.
constexpr std::string_view kCountLabels[] = {
    "\nNumber of records in outEP.epd = ",
    "\nNumber of false \"En Passant\" target squares removed = ",
};

Status readInput(common::Run& run) {
  common::OutputWriter& fout1 = run.output(0);
  common::OutputWriter& fout2 = run.output(1);
  std::int64_t& numout1 = run.counts[0];
  std::int64_t& changeCounter = run.counts[1];
  epd::EpdRecord record;
  // Zero-initialised once here and cleared again for each record, because decodeBoard expects an
  // all-zero board and writes only the squares it reaches.
  epd::Board A{};

  while (epd::readInputLine(run)) {
    const std::string_view Lcurr = run.Lcurr;
    // A line that is blank after trimming is written to outEP.epd as an empty line. It is not
    // counted in numin or numout1.
    if (Lcurr.empty()) {
      fout1.endLine();
      continue;
    }
    epd::splitFields(Lcurr, record, common::LineBytes::Padded);
    ++run.numin;
    // With no target square there is nothing to judge, so the line is copied unchanged and no
    // board is laid out.
    if (record.T4 == "-") {
      fout1.writeLine(Lcurr, common::LineBytes::Padded);
      ++numout1;
      continue;
    }
    epd::clearBoard(A);
    // The board is decoded only up to h4 (index 39), since judgeEnPassant reads just the fifth and
    // fourth ranks. For example, white to move with e6 reads d5 and f5, indices 27 and 29.
    epd::decodeBoard(record.T1, A, kLastSquareJudged);
    // A line of one to three fields has no side to move to look at.
    if (record.T2.empty()) return Status::stop(StopKind::StringIndex);

    // Only the first character of the side-to-move field is judged. Any value other than 'w' or
    // 'b' gives False.
    switch (judgeEnPassant(record.T2[0], record.T4, A)) {
      case Verdict::InvalidSquare:
        return Status::stop(StopKind::InvalidLine);
      case Verdict::Genuine:
        fout1.writeLine(Lcurr, common::LineBytes::Padded);
        ++numout1;
        break;
      case Verdict::False:
        // The rebuilt line joins T1, T2, T3 and "-" with single blanks, and appendTN adds each
        // further field after one blank, so the original spacing is not kept.
        fout1.append(record.T1, common::LineBytes::Padded);
        fout1.append(" ");
        fout1.append(record.T2, common::LineBytes::Padded);
        fout1.append(" ");
        fout1.append(record.T3, common::LineBytes::Padded);
        fout1.append(" -");
        epd::appendTN(record, fout1, common::LineBytes::Padded);
        fout1.endLine();
        ++numout1;
        // The line number is the one readInputLine counted, and it includes blank lines.
        fout2.append("\nInput Line Number: ");
        fout2.writeLine(common::Decimal(run.inputLineCounter));
        fout2.writeLine(Lcurr, common::LineBytes::Padded);
        fout2.endLine();
        ++changeCounter;
        break;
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
    .invalidLineMessage = "\nInvalid character in line ",
    .readInput = readInput,
    .recordsSeparator = " = ",
    .countLabels = kCountLabels,
    .finishedLine = "\nfinished: be sure to rename/copy outEP.epd, manifest-ep",
};

}  // namespace

int main(int argc, char** argv) { return common::run(argc, argv, kProgram); }

}  // namespace Corvane

// The global entry point only forwards to Corvane::main.
int main(int argc, char** argv) { return Corvane::main(argc, argv); }
