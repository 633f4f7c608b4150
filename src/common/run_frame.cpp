#include "common/run_frame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <csignal>
#include <new>
#include <optional>

#include "common/console.h"
#include "common/number_argument.h"

namespace common {
namespace {

constexpr std::string_view kStringIndexError = "String Index Out of Bounds error!";
constexpr std::string_view kNumberFormatError = "\nNumberFormat error!";
constexpr std::string_view kCannotBeReadTwice = ": cannot be read twice (a pipe or socket)";

// A program started with a standard stream closed would hand that stream's
// number to the first file it opens, and a message meant for the stream would
// land in that file. Each closed one is taken by /dev/null first, lowest
// number first, since open() returns the lowest free descriptor.
void keepStandardStreamsOpen() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened < 0) throw systemFailure("OpenError", "/dev/null", errno);
    assert(opened == fd);
  }
}

bool isSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `input` is the same file, links followed, as an existing file that
// bears one of the output names: creating that output would empty the input.
bool isAnOutput(const struct stat& input, std::span<const std::string_view> outputNames) {
  // A folder is no file to empty; opening it fails in its own way.
  if (S_ISDIR(input.st_mode)) return false;
  for (std::string_view name : outputNames) {
    struct stat output;
    if (::stat(std::string(name).c_str(), &output) == 0 && isSameFile(input, output)) return true;
  }
  return false;
}

bool isOutOfRange(const NumberArgument& number, std::int32_t value) {
  return value < number.min || value > number.max;
}

Status createOutputs(Run& run, std::span<const std::string_view> names) {
  run.outputs.reserve(names.size());
  for (std::string_view name : names) {
    run.outputs.emplace_back();
    if (Status status = run.outputs.back().create(std::string(name)); !status) return status;
  }
  return Status::ok();
}

// A pipe or a socket is drained by the first reading: opened again by its
// name, it does not start over.
bool cannotBeReadTwice(const struct stat& input) {
  return S_ISFIFO(input.st_mode) || S_ISSOCK(input.st_mode);
}

Status openFiles(Run& run, const Program& program, std::span<const std::string_view> outputNames) {
  if (program.openingOrder == OpeningOrder::InputFirst) {
    // Only the other order looks at the input before anything is opened.
    assert(program.inputReading == InputReading::Once);
    if (Status status = run.input.open(run.inputName); !status) return status;
    struct stat input {};
    input.st_dev = run.input.device();
    input.st_ino = run.input.inode();
    if (isAnOutput(input, outputNames)) return Status::stop(StopKind::NameConflict);
    return createOutputs(run, outputNames);
  }
  // The outputs come first here, so the input must be recognised by its name
  // before they are created; an input that does not exist yet is no output.
  struct stat input;
  if (::stat(run.inputName.c_str(), &input) == 0) {
    if (isAnOutput(input, outputNames)) return Status::stop(StopKind::NameConflict);
    // Refused before the outputs are created, so that no part file is
    // emptied for a run that would copy nothing; and before the opening,
    // which waits for a writer on a named pipe that has none.
    if (program.inputReading == InputReading::Twice && cannotBeReadTwice(input)) {
      throw UnexpectedFailure("ReadError", run.inputName + std::string(kCannotBeReadTwice));
    }
  }
  if (Status status = createOutputs(run, outputNames); !status) return status;
  return run.input.open(run.inputName);
}

void closeAndReport(Run& run, const Program& program) {
  for (OutputWriter& output : run.outputs) output.close();
  run.input.close();
  if (!program.recordsSeparator.empty()) {
    printLine({"\nNumber of records in ", run.inputName, program.recordsSeparator, Decimal(run.numin)});
  }
  for (std::size_t i = 0; i < program.countLabels.size(); ++i) {
    printLine({program.countLabels[i], Decimal(run.counts[i])});
  }
  printLine(program.finishedLine);
}

void reportLineError(std::string_view failure, std::int64_t inputLineCounter, std::string_view Lcurr) {
  printLine(failure);
  printLine({"line number ", Decimal(inputLineCounter)});
  printLine(Lcurr);
}

// The stages after the argument count and the conflict check. Whatever stops
// the run is handed back; `run` is left as far as the run got.
Status runStages(const Program& program, Run& run) {
  const std::size_t outputCount = program.outputCount == OutputCount::TheNumber
                                      ? static_cast<std::size_t>(run.number)
                                      : program.outputNames.size();
  const auto outputNames = program.outputNames.first(outputCount);
  if (Status status = openFiles(run, program, outputNames); !status) return status;
  if (program.number && program.number->rangeTest == RangeTest::AfterOpening &&
      isOutOfRange(*program.number, run.number)) {
    return Status::stop(StopKind::NumberOutOfRange);
  }
  if (Status status = program.readInput(run); !status) return status;
  closeAndReport(run, program);
  return Status::ok();
}

int stop(const Program& program, StopKind kind, const Run* run) {
  switch (kind) {
    case StopKind::None:
      return 0;
    case StopKind::Usage:
      for (std::string_view line : program.usageLines) printLine(line);
      break;
    case StopKind::NameConflict:
      printLine(program.conflictMessage);
      break;
    case StopKind::FileOpen:
      if (program.fileNotFoundForm == FileNotFoundForm::OneLine) {
        printLine("File not found!");
      } else {
        printLine("\nFileNotFound exception!");
        printLine("Check that correct filename is an input parameter.");
      }
      break;
    case StopKind::StringIndex:
      reportLineError(kStringIndexError, run->inputLineCounter, run->Lcurr);
      break;
    case StopKind::NumberFormat:
      // The number is read before any line, so the line shown is none.
      reportLineError(kNumberFormatError, 0, {});
      break;
    case StopKind::NumberOutOfRange:
      printLine(program.number->outOfRangeMessage);
      break;
    case StopKind::InvalidLine:
      printLine({program.invalidLineMessage, Decimal(run->inputLineCounter)});
      break;
  }
  return 1;
}

int runProgram(int argc, char** argv, const Program& program) {
  if (argc - 1 != program.argumentCount) return stop(program, StopKind::Usage, nullptr);
  const std::string_view firstArgument = argv[1];
  if (checkNameConflict(firstArgument, program.conflictNames)) {
    return stop(program, StopKind::NameConflict, nullptr);
  }
  std::int32_t number = 0;
  if (program.number) {
    std::optional<std::int32_t> parsed = parseNumberArgument(argv[2]);
    if (!parsed) return stop(program, StopKind::NumberFormat, nullptr);
    number = *parsed;
    if (program.number->rangeTest == RangeTest::BeforeOpening && isOutOfRange(*program.number, number)) {
      return stop(program, StopKind::NumberOutOfRange, nullptr);
    }
  }
  Run run(std::string(firstArgument), number);
  return stop(program, runStages(program, run).kind, &run);
}

}  // namespace

bool checkNameConflict(std::string_view argument, std::span<const std::string_view> names) {
  std::string Cap(argument);
  for (char& c : Cap) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (std::string_view name : names) {
    if (Cap == name) return true;
  }
  return false;
}

Status Run::reopenInput() {
  input.close();
  return input.open(inputName);
}

int run(int argc, char** argv, const Program& program) {
  // Messages are best effort: a reader of stdout that has gone away must not
  // end the run before its output files are complete.
  std::signal(SIGPIPE, SIG_IGN);
  // A write past the file-size limit then fails with EFBIG and is reported
  // like any failed write, rather than ending the run without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    keepStandardStreamsOpen();
    return runProgram(argc, argv, program);
  } catch (const UnexpectedFailure& failure) {
    printFailure(failure.name(), failure.what());
  } catch (const std::bad_alloc&) {
    printFailure("OutOfMemoryError", "");
  } catch (const std::exception& failure) {
    printFailure("InternalError", failure.what());
  } catch (...) {
    printFailure("InternalError", "");
  }
  return 1;
}

}  // namespace common
