#include "epd/board.h"

namespace epd {

void decodeBoard(std::string_view T1, Board& A) {
  std::int32_t n = 0;
  const auto a = static_cast<std::int64_t>(T1.size());
  for (std::int64_t i = 0; i < a && n <= 63; ++i) {
    const auto c = static_cast<unsigned char>(T1[i]);
    if (c >= '1' && c <= '8') {
      n += c - '0';
    } else if (c != '/') {
      A[n++] = c;
    }
  }
}

}  // namespace epd
