// The run every program goes through: argument check, name conflict, number
// argument, opening, reading, closing and report. A program describes itself
// in a Program and hands it to run(); the frame does the rest.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "common/line_reader.h"
#include "common/output_writer.h"

namespace common {

enum class FileNotFoundForm { OneLine, TwoLines };
enum class OpeningOrder { InputFirst, OutputsFirst };
enum class RangeTest { BeforeOpening, AfterOpening };
enum class OutputCount { EveryName, TheNumber };
enum class InputReading { Once, Twice };

struct NumberArgument {
  std::int32_t min;
  std::int32_t max;
  std::string_view outOfRangeMessage;
  RangeTest rangeTest;
};

class Run;

struct Program {
  int argumentCount;
  std::span<const std::string_view> usageLines;
  /// Upper-case output names the first argument may not equal.
  std::span<const std::string_view> conflictNames;
  std::string_view conflictMessage;
  FileNotFoundForm fileNotFoundForm;
  /// The second argument, for the programs that take one.
  const NumberArgument* number = nullptr;
  OpeningOrder openingOrder;
  /// The files created, in order; with OutputCount::TheNumber only as many
  /// of them as the number argument says.
  std::span<const std::string_view> outputNames;
  OutputCount outputCount = OutputCount::EveryName;
  /// The first text of an InvalidLine stop, followed by the line's number.
  std::string_view invalidLineMessage = {};
  /// The reading stage: reads the input, writes the outputs, counts.
  Status (*readInput)(Run&);
  /// With InputReading::Twice the input is refused, before any output is
  /// created, when it is a pipe or a socket: its second reading would find
  /// nothing. Only OpeningOrder::OutputsFirst supports it.
  InputReading inputReading = InputReading::Once;
  /// Between the argument and the record count on the first report line;
  /// empty for a program whose report is its finished line alone.
  std::string_view recordsSeparator = {};
  /// The labels of the count lines, one for each entry of Run::counts used.
  std::span<const std::string_view> countLabels = {};
  std::string_view finishedLine;
};

/// What the reading stage works with, from the opening to the closing.
class Run {
 public:
  Run(std::string inputName, std::int32_t number) : inputName(std::move(inputName)), number(number) {}

  /// Closes the input and opens it again at its start; a FileOpen stop when
  /// it can no longer be opened. A failed close is an unexpected failure.
  Status reopenInput();

  OutputWriter& output(std::size_t index) { return outputs[index]; }

  const std::string inputName;
  const std::int32_t number;
  LineReader input;
  std::vector<OutputWriter> outputs;

  // Shown by a line error: the lines read so far and the current line.
  std::int64_t inputLineCounter = 0;
  std::string_view Lcurr;

  // The report: the records read and one count per count line.
  std::int64_t numin = 0;
  std::array<std::int64_t, 2> counts{};
};

/// Runs `program` over the command line and returns the exit status: 0 after
/// the report, 1 after a stop's message lines or an unexpected failure.
int run(int argc, char** argv, const Program& program);

/// Whether the first argument, folded to upper case, equals one of `names`.
bool checkNameConflict(std::string_view argument, std::span<const std::string_view> names);

}  // namespace common
