/*
 * Converts the host's 6-byte real to and from double. Reading rebuilds 1.fraction × 2^(exponent −
 * 129). Writing splits the double with frexp and rounds the fraction to 39 bits. It also handles
 * rounding carry, underflow to zero and overflow to the largest real.
 */
#include "hoststore/real6.h"

#include <cmath>

namespace kald {

namespace {
// The 40-bit field holds these 39 fraction bits, with the sign in bit 39 above them.
constexpr std::uint64_t kFractionBits = 39;
constexpr std::uint64_t kFractionScale = std::uint64_t{1} << kFractionBits;
}  // namespace

double Real6ToDouble(const Real6Bytes& raw) {
  // An exponent byte of 0 means zero, whatever the other five bytes hold.
  if (raw[0] == 0) return 0.0;
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 5; ++i)
    mantissa |= static_cast<std::uint64_t>(raw[1 + i]) << (8 * i);
  bool negative = (mantissa >> kFractionBits) & 1;
  std::uint64_t fraction = mantissa & (kFractionScale - 1);
  double value =
      std::ldexp(1.0 + static_cast<double>(fraction) / static_cast<double>(kFractionScale),
                 static_cast<int>(raw[0]) - 129);
  return negative ? -value : value;
}

Real6Bytes DoubleToReal6(double value) {
  Real6Bytes out{};
  if (value == 0.0 || std::isnan(value)) return out;
  bool negative = value < 0;
  double magnitude = std::fabs(value);
  int exponent = 0;
  double mantissa = std::frexp(magnitude, &exponent);  // magnitude = mantissa * 2^exponent, [0.5,1)
  // Normalise to 1.f form: magnitude = (2 * mantissa) * 2^(exponent - 1).
  int e = exponent - 1 + 129;
  // For example, 1.0: frexp gives 0.5 with exponent 1, so e = 129 and fraction = 0, stored as
  // {129, 0, 0, 0, 0, 0}.
  auto fraction = static_cast<std::uint64_t>(std::llround((2.0 * mantissa - 1.0) * kFractionScale));
  if (fraction >= kFractionScale) {  // rounding carried into the next power of two
    fraction = 0;
    ++e;
  }
  // e below 1 would need exponent byte 0, which reads back as zero, so values that small are
  // written as 0.0.
  if (e < 1) return out;
  if (e > 255) {
    e = 255;
    fraction = kFractionScale - 1;
  }
  std::uint64_t bits = fraction | (negative ? kFractionScale : 0);
  out[0] = static_cast<std::uint8_t>(e);
  for (int i = 0; i < 5; ++i)
    out[1 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return out;
}

}  // namespace kald
