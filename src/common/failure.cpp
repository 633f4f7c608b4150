/*
 * Builds a failed system call's UnexpectedFailure: the file name, then strerror's text.
 */
#include "common/failure.h"

#include <cstring>

namespace common {

UnexpectedFailure systemFailure(const char* name, const std::string& file, int error) {
  return UnexpectedFailure(name, file + ": " + std::strerror(error));
}

}  // namespace common
