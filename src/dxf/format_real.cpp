// %.15G through std::to_chars, so the process locale never changes the decimal point.
#include "dxf/format_real.h"

#include <array>
#include <charconv>

namespace tessaly {

std::string format_real(double value) {
    if (value == 0.0) return "0"; // also -0.0, which would otherwise print as "-0"
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 15);
    std::string text(buffer.data(), result.ptr);
    const auto e = text.find('e');
    if (e == std::string::npos) return text;
    // to_chars writes "1e+15" or "1e-05"; the host-facing form is "1E15" and "1E-5".
    std::string exponent = text.substr(e + 1);
    std::string sign;
    if (exponent.front() == '+' || exponent.front() == '-') {
        if (exponent.front() == '-') sign = "-";
        exponent.erase(0, 1);
    }
    const auto first_digit = exponent.find_first_not_of('0');
    exponent = first_digit == std::string::npos ? "0" : exponent.substr(first_digit);
    return text.substr(0, e) + "E" + sign + exponent;
}

} // namespace tessaly
