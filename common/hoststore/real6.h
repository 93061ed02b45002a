#pragma once

// The 6-byte real of the host files: byte 0 the exponent (0 = zero), bytes 1..5 a 40-bit
// little-endian number whose top bit is the sign and whose lower 39 bits are the fraction.

#include <array>
#include <cstdint>

namespace kald {

using Real6Bytes = std::array<std::uint8_t, 6>;

double Real6ToDouble(const Real6Bytes& raw);
// Nearest 6-byte real; values too small become 0.0, values too large the largest real.
Real6Bytes DoubleToReal6(double value);

}  // namespace kald
