// Number conversions shared by the input checks and the generators, so both always agree.
#pragma once

#include <optional>
#include <string_view>

namespace tessaly {

/// The real a palette field holds: optional surrounding ASCII spaces, an optional sign, digits
/// with an optional fraction (".5" and "5." too) and an optional exponent. Locale-free; "."
/// is the only decimal point. Empty text, inf, nan, hex, thousands separators, full-width
/// digits and values that overflow a double give nothing.
std::optional<double> parse_real(std::string_view text);

/// A 32-bit integer: optional surrounding ASCII spaces, an optional sign and decimal digits.
std::optional<int> parse_int(std::string_view text);

/// True when `text` converts by parse_int (kind "i") or parse_real (kind "d"); true for any
/// other kind, which has nothing to check.
bool is_number(std::string_view text, std::string_view kind);

} // namespace tessaly
