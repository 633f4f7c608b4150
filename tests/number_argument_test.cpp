#include "common/number_argument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct Case {
  std::string text;
  std::optional<std::int32_t> expected;  // nullopt: out of syntax
};

const std::string kSeventeenNines(17, '9');
const std::string kFourHundredZeros(400, '0');

TEST(NumberArgument, ReadsTextsByTable) {
  const std::vector<Case> cases = {
      // Plain integers and signs.
      {"3", 3},
      {"+3", 3},
      {"-3", -3},
      {"007", 7},
      {"-0", 0},

      // Fractions cut toward zero, on both sides of zero.
      {"3.9", 3},
      {"8.9", 8},
      {"2.9", 2},
      {"1.9", 1},
      {"5.5", 5},
      {"0.9", 0},
      {"-0.5", 0},
      {"-1.5", -1},
      {"3.", 3},  // digits with a bare point
      {".5", 0},  // point with no digits before it
      {"-.5", 0},

      // Exponents.
      {"2e0", 2},
      {"25e-1", 2},
      {"+.5E+1", 5},
      {"0e5", 0},
      {"1e+0000000000000000000001", 10},  // zeros padding the exponent
      {"100000000000e-10", 10},           // the digits alone are past the 32-bit range

      // Rounding to the nearest double comes before the cut: these are within
      // half a step of the next integer, so they read as it.
      {"0." + kSeventeenNines, 1},
      {"1." + kSeventeenNines, 2},
      {"8." + kSeventeenNines, 9},
      {"2147483646.9999999999", 2147483647},

      // Clamping to the 32-bit range, never wrapping.
      {"2147483647", 2147483647},
      {"2147483647.5", 2147483647},
      {"2147483648", 2147483647},
      {"4294967297", 2147483647},  // 2^32 + 1 would wrap to 1
      {"1e10", 2147483647},
      {"-2147483647.9", -2147483647},
      {"-2147483648", -2147483648},
      {"-2147483648.5", -2147483648},
      {"-2147483649", -2147483648},

      // Past the doubles: infinity clamps, too small a value is zero.
      {"1e400", 2147483647},
      {"-1e400", -2147483648},
      {"1e-400", 0},
      {"1e99999999999999999999", 2147483647},  // exponent beyond 64 bits
      {"-1e99999999999999999999", -2147483648},
      {"1e-99999999999999999999", 0},
      {"0e99999999999999999999", 0},            // zero stays zero whatever the exponent
      {"0." + kFourHundredZeros + "3e401", 3},  // leading zeros offset the exponent

      // One type suffix, taken after the trailing blanks are trimmed.
      {"3f", 3},
      {"3F", 3},
      {"3d", 3},
      {"3D", 3},
      {"3.5e1d", 35},
      {"3.d", 3},
      {"3d ", 3},
      {"3 d", std::nullopt},  // the blank before the suffix is not trimmed
      {"3ff", std::nullopt},
      {"3dd", std::nullopt},
      {"3fd", std::nullopt},
      {"1ed", std::nullopt},  // the suffix leaves an exponent with no digits
      {"f", std::nullopt},
      {"d", std::nullopt},
      {" d ", std::nullopt},

      // Blanks: codes 9..13 and 28..32 around the number.
      {" 3 ", 3},
      {"\t3\t", 3},
      {"\x1c"
       "3"
       "\x1f",
       3},
      {"\r\n3\v\f", 3},

      // Other control characters are not blanks.
      {"\0"
       "3"s,
       std::nullopt},
      {"3\0"s, std::nullopt},
      {"\x01"
       "3",
       std::nullopt},
      {"3\x08", std::nullopt},
      {"\x0e"
       "3",
       std::nullopt},
      {"3\x1b", std::nullopt},
      {"3\xA0", std::nullopt},  // no-break space in Latin-1

      // Nothing left to read.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {".", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},

      // Malformed numbers.
      {"- 3", std::nullopt},
      {"++3", std::nullopt},
      {"+-3", std::nullopt},
      {"3+", std::nullopt},
      {"abc", std::nullopt},
      {"0x3", std::nullopt},
      {"3,5", std::nullopt},
      {"1.5.2", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"1E-", std::nullopt},
      {"e5", std::nullopt},
      {".e1", std::nullopt},
      {"1e 5", std::nullopt},
      {"1e5.5", std::nullopt},

      // Words the C library would read as numbers.
      {"NaN", std::nullopt},
      {"Inf", std::nullopt},
      {"Infinity", std::nullopt},
      {"-Infinity", std::nullopt},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(common::parseNumberArgument(c.text), c.expected);
  }
}

}  // namespace
