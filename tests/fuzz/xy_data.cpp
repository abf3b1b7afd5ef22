// Fuzz target: the XY page's coordinate source, decoded as the clipboard or a file is, then
// put through the data check.
#include "draw/xy_data.h"

#include "base/number.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto lines = tessaly::decode_coordinate_text(bytes);
    if (!lines) return 0;
    const std::size_t before = lines->size();
    const std::string message = tessaly::check_xy_data(*lines);
    // The check only keeps or rewrites lines; a pass leaves at least one pair, each "x,y" of
    // two numbers, and a refusal comes with a message.
    if (lines->size() > before) std::abort();
    if (message.empty()) {
        if (lines->empty()) std::abort();
        for (const std::string& line : *lines) {
            const std::size_t comma = line.find(',');
            if (comma == std::string::npos) std::abort();
            if (!tessaly::parse_real(std::string_view(line).substr(0, comma)) ||
                !tessaly::parse_real(std::string_view(line).substr(comma + 1)))
                std::abort();
        }
    }
    return 0;
}
