/*
 * Pins down the small maths helpers: easing curves, number formatting, seeded random draws,
 * saturating addition, number parsing and the escaping of text for display. Most checks run a
 * table of inputs and expected results, while the easing and random tests also check properties
 * over many samples. The random generator is shared static state, so tests whose outcome depends
 * on the drawn values seed it first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/math/Easing.h"
#include "platform/math/Format.h"
#include "platform/math/Math.h"
#include "platform/math/Parse.h"
#include "platform/math/Random.h"

using nv::Ease;
using nv::ease;

namespace {

// Each family's in, out and in-out curves, for the symmetry checks.
struct Family {
  Ease in, out, inOut;
};
// The order in, out, in-out matters. Swapping the first two would still pass the mirror check,
// which reads the same both ways, and only the half-scale check would notice.
const Family kFamilies[] = {
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

TEST(Easing, EveryCurveStartsAndEndsExactlyAndIsContinuousNearItsEnds) {
  for (Ease e : nv::kAllEases) {
    SCOPED_TRACE(nv::easeName(e));
    // The ends are compared exactly, and times outside 0 to 1 must hold the end values.
    EXPECT_EQ(ease(e, 0), 0.0f);
    EXPECT_EQ(ease(e, 1), 1.0f);
    EXPECT_EQ(ease(e, -0.5f), 0.0f);
    EXPECT_EQ(ease(e, 2), 1.0f);
    // The tolerance leaves room for curves that are steep or slightly off at an end: the
    // exponential one, 2^(10(t-1)), is still about 0.001 at t = 0.
    EXPECT_NEAR(ease(e, 1e-6f), 0, 0.01);
    EXPECT_NEAR(ease(e, 1 - 1e-6f), 1, 0.01);
    // Halfway is where the two halves of an in-out curve meet, so a mismatch between them would
    // show as a jump.
    EXPECT_NEAR(ease(e, 0.5f - 1e-6f), ease(e, 0.5f + 1e-6f), 0.01);
  }
}

TEST(Easing, OutMirrorsInAndInOutIsPointSymmetric) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(nv::easeName(f.in));
    for (float t = 0.05f; t < 1; t += 0.05f) {
      // With the quadratic curves at t = 0.25, in(0.75) is 0.5625, so out(0.25) must be 0.4375.
      EXPECT_NEAR(ease(f.out, t), 1 - ease(f.in, 1 - t), 1e-5);
      EXPECT_NEAR(ease(f.inOut, t), 1 - ease(f.inOut, 1 - t), 1e-5);
      // Back and Elastic use their own overshoot and period in the in-out form.
      if (f.in != Ease::InBack && f.in != Ease::InElastic) {
        // The first half of in-out is the in curve at half size: for the quadratic one at t = 0.5,
        // inOut(0.25) = 0.125 = 0.25 / 2.
        EXPECT_NEAR(ease(f.inOut, t / 2), ease(f.in, t) / 2, 1e-5);
      }
    }
  }
}

TEST(Easing, KnownValues) {
  struct Row {
    Ease e;
    float t, expected;
  };
  // The bounce rows take the first landing, 7.5625 * (1 / 2.75)^2 = 1, and a point on the second
  // arc, 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
  const Row rows[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InCubic, 0.5f, 0.125f},      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},    {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 0.13397460f},  {Ease::InBack, 0.5f, -0.08769750f},
      {Ease::OutBounce, 1 / 2.75f, 1.0f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutElastic, 0.1f, 1.25f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(nv::easeName(r.e));
    EXPECT_NEAR(ease(r.e, r.t), r.expected, 1e-5);
  }
  float highest = 0;
  for (float t = 0; t <= 1; t += 0.01f) highest = std::max(highest, ease(Ease::OutBack, t));
  EXPECT_NEAR(highest, 1.1, 0.01);  // the classic 10% overshoot
}

TEST(Easing, NamesReadBackAndUnknownNamesAreRefused) {
  for (Ease e : nv::kAllEases) {
    Ease read = Ease::Linear;
    ASSERT_TRUE(nv::easeFromName(nv::easeName(e), read)) << nv::easeName(e);
    EXPECT_EQ(read, e);
  }
  Ease e = Ease::InBounce;
  // Letter case is ignored, but the whole name has to match: the list below refuses both a
  // shortened and a lengthened name.
  EXPECT_TRUE(nv::easeFromName("EASEOUTEXPO", e));
  EXPECT_EQ(e, Ease::OutExpo);
  for (const char* bad : {"", "easeOut", "easeOutExpoX", "spring", "punch"}) {
    // Set again for each name, so a refused name that still wrote to its output would be seen.
    e = Ease::InBounce;
    EXPECT_FALSE(nv::easeFromName(bad, e)) << bad;
    EXPECT_EQ(e, Ease::InBounce);
  }
}

TEST(Format, TwoDecimalsRoundHalfAwayFromZeroFromSevenDigits) {
  struct Row {
    float value;
    const char* text;
  };
  // The value is first taken to seven significant digits, then rounded to two decimals: 1.005f is
  // really 1.00499999..., reads as 1.005000 and gives 1.01. A result that rounds to zero loses its
  // minus sign, and 3.0e9f has an integer part too large for a 32-bit int.
  const Row rows[] = {
      {20, "20.00"},
      {5, "5.00"},
      {0, "0.00"},
      {-0.0f, "0.00"},
      {15.04f, "15.04"},
      {1234.5f, "1234.50"},
      {0.005f, "0.01"},
      {0.004f, "0.00"},
      {0.0049f, "0.00"},
      {2.675f, "2.68"},  // 2.67499995... as a binary float
      {1.005f, "1.01"},
      {-1.005f, "-1.01"},
      {19.995f, "20.00"},  // the carry runs into the integer digits
      {99.999f, "100.00"},
      {-0.001f, "0.00"},
      {-0.004999f, "0.00"},
      {-0.005f, "-0.01"},
      {-7.25f, "-7.25"},
      {0.1f, "0.10"},
      {1e-10f, "0.00"},
      {16777216.0f, "16777220.00"},  // seven significant digits
      {3.0e9f, "3000000000.00"},
      {std::nextafter(std::nextafter(1.005f, 0.0f), 0.0f), "1.01"},  // 1.00499976 reads 1.005000
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::nanf(""), "NaN"},
  };
  for (const Row& r : rows) EXPECT_EQ(nv::formatTwoDecimals(r.value), r.text) << "value " << r.value;
  EXPECT_EQ(nv::formatInt(-42), "-42");
  EXPECT_EQ(nv::formatInt(1234567890123LL), "1234567890123");
}

class RandomTest : public testing::Test {
 protected:
  // Mixes integer and float draws, so the comparison covers both kinds of range() in one sequence.
  static std::vector<double> draws(unsigned seed) {
    nv::Random::seed(seed);
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(nv::Random::range(-1000, 1000));
      out.push_back(nv::Random::range(0.0f, 1.0f));
    }
    return out;
  }
};

TEST_F(RandomTest, ASeedGivesTheSameSequenceEveryTime) {
  EXPECT_EQ(draws(7), draws(7));
  EXPECT_NE(draws(7), draws(8));
  // Pinned so the sequence stays the same on every platform and library.
  nv::Random::seed(42);
  // A change to the generator, or to how range() maps its output to integers, changes these
  // numbers.
  std::vector<int> first;
  for (int i = 0; i < 6; ++i) first.push_back(nv::Random::range(0, 1000));
  EXPECT_EQ(first, (std::vector<int>{761, 418, 448, 266, 959, 409}));
}

TEST_F(RandomTest, IntegersStayInTheHalfOpenRangeAndReachEveryValue) {
  nv::Random::seed(1);
  struct Row {
    int min, max;
  };
  // The upper bound is left out, so {-3, 2} must give exactly the five values -3 to 1. The last
  // two rows sit at the ends of int.
  for (const Row r :
       {Row{0, 4}, Row{-3, 2}, Row{10, 11}, Row{INT_MIN, INT_MIN + 3}, Row{INT_MAX - 3, INT_MAX}}) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      int v = nv::Random::range(r.min, r.max);
      ASSERT_GE(v, r.min);
      ASSERT_LT(v, r.max);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(r.max) - r.min);
  }
  for (int i = 0; i < 1000; ++i) {
    // This span is 2^32 - 1, which a signed int cannot hold, so the width has to be computed in a
    // wider or unsigned type.
    int v = nv::Random::range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST_F(RandomTest, FloatsStayInTheClosedRange) {
  nv::Random::seed(3);
  // Both start outside the range on the far side, so the first draw replaces them.
  float low = 10, high = -10;
  for (int i = 0; i < 5000; ++i) {
    float v = nv::Random::range(-2.5f, 4.0f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 4.0f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // The range is 6.5 wide, so about 77 of the 5000 draws should fall within 0.1 of each end.
  EXPECT_LT(low, -2.4f);
  EXPECT_GT(high, 3.9f);
}

TEST_F(RandomTest, EmptyOrReversedRangesGiveTheMinimum) {
  // The first argument comes back even when it is the larger: range(5, 3) is 5.
  EXPECT_EQ(nv::Random::range(5, 5), 5);
  EXPECT_EQ(nv::Random::range(5, 3), 5);
  EXPECT_EQ(nv::Random::range(2.0f, 2.0f), 2.0f);
  EXPECT_EQ(nv::Random::range(3.0f, 1.0f), 3.0f);
}

TEST(Math, SaturatedSumsStopAtTheEndsOfInt) {
  struct Case {
    int a;
    long long b;
    int sum;
  };
  // The second operand is 64 bits wide. Cut down to int before adding, LLONG_MAX would become -1
  // and the sum -11 instead of INT_MAX.
  for (const Case& c : std::vector<Case>{{40, 5, 45},
                                         {INT_MAX - 2, 5, INT_MAX},
                                         {INT_MAX, 1, INT_MAX},
                                         {INT_MIN + 1, -5, INT_MIN},
                                         {-10, LLONG_MAX, INT_MAX},
                                         {10, LLONG_MIN, INT_MIN},
                                         {INT_MAX, -1, INT_MAX - 1}}) {
    SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
    EXPECT_EQ(nv::addSaturated(c.a, c.b), c.sum);
  }
}

TEST(Parse, WholeNumbersAreWholeWordsWithinTheirBounds) {
  struct Case {
    const char* text;
    long long min, max;
    bool ok;
    long long value;
  };
  // Both bounds are included: 100 passes and 101 does not. The twenty-digit number fits no long
  // long, so it is refused even with the widest bounds.
  const Case cases[] = {
      {"42", 0, 100, true, 42},   {"-7", -10, 10, true, -7},
      {"100", 0, 100, true, 100}, {"101", 0, 100, false, 0},
      {"-1", 0, 100, false, 0},   {"", 0, 100, false, 0},
      {"+5", 0, 100, false, 0},   {" 5", 0, 100, false, 0},
      {"5 ", 0, 100, false, 0},   {"1.5", 0, 100, false, 0},
      {"0x10", 0, 100, false, 0}, {"99999999999999999999", LLONG_MIN, LLONG_MAX, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects this value, so a write by a refused parse cannot go unnoticed.
    long long out = -12345;
    EXPECT_EQ(nv::parseWholeNumber(c.text, c.min, c.max, out), c.ok);
    EXPECT_EQ(out, c.ok ? c.value : -12345) << "a refused word leaves the value alone";
  }
}

TEST(Parse, PrintableTextEscapesControlBytesAndKeepsBothEnds) {
  struct Case {
    std::string text;
    size_t max;
    std::string shown;
  };
  // The limit counts bytes of output, three of them for the ellipsis: 13 leaves (13 - 3) / 2 = 5
  // for each end. A four-byte escape fits there once, and a second is dropped whole. Valid UTF-8
  // stays, except control characters such as \xc2\x85; surrogates and overlong forms are escaped
  // byte by byte.
  const std::vector<Case> cases = {
      {"plain", 120, "plain"},
      {std::string("a\0b", 3), 120, "a\\x00b"},
      {"\x1b[31m\t\r\n\x7f", 120, "\\x1b[31m\\t\\r\\n\\x7f"},
      {"caf\xc3\xa9 \xf0\x9f\x8d\x94", 120, "caf\xc3\xa9 \xf0\x9f\x8d\x94"},  // UTF-8 stays
      {"\xc2\x85|\xc3|\xed\xa0\x80|\xc0\xaf", 120, "\\xc2\\x85|\\xc3|\\xed\\xa0\\x80|\\xc0\\xaf"},
      {"0123456789abcdefghij", 13, "01234…fghij"},
      {std::string(20, '\x01'), 13, "\\x01…\\x01"},  // never half an escape on either side
      {"ab\x01\x02\x03\x04" + std::string(6, 'z'), 15, "ab\\x01…zzzzzz"},
      // Lead bytes that no UTF-8 sequence starts with, followed by what looks like its tail.
      {"\xf5\x80\x80|\xf8\x88\x80\x80|\xff\xbf\xbf", 120,
       "\\xf5\\x80\\x80|\\xf8\\x88\\x80\\x80|\\xff\\xbf\\xbf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(nv::printableText(c.text, c.max), c.shown);
  }
}

}  // namespace
