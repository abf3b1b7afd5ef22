// The one text form of every real typed into the host or written into a DXF file.
#pragma once

#include <string>

namespace tessaly {

/// Formats like printf's %.15G, but with the exponent written without "+" or leading zeros
/// (1E-5, 1E15) and negative zero as "0". Locale-free.
std::string format_real(double value);

} // namespace tessaly
