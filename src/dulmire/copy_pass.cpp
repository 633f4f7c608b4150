#include "dulmire/copy_pass.h"

#include <string_view>

namespace Dulmire {

void copyPass(common::LineReader& inputFile, std::int64_t lineCount, std::span<common::OutputWriter> fout) {
  const auto N = static_cast<std::int64_t>(fout.size());
  // Deliberately not the rounded-up quotient: when N divides the count, the
  // first parts take one line more and the last part is left short.
  const std::int64_t end_num = lineCount / N + 1;
  std::string_view Lcurr;
  for (std::size_t i = 0;; i = (i + 1) % fout.size()) {
    for (std::int64_t j = 0; j < end_num; ++j) {
      if (!inputFile.next(Lcurr)) return;
      fout[i].writeLine(Lcurr, common::LineBytes::Padded);
    }
  }
}

}  // namespace Dulmire
