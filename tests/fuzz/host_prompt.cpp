// Fuzz target: the small readers of host text (history lines, quoted names, point prompts).
#include "host/host_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;
    for (const auto& line : tessaly::split_lines(text)) {
        // No line may hold a line break, and together they never exceed the text.
        if (line.find_first_of("\r\n") != std::string_view::npos) std::abort();
        total += line.size();
        (void)tessaly::quoted_text(line);
    }
    if (total > text.size()) std::abort();
    if (const auto point = tessaly::point_texts_of_prompt(text)) {
        if (point->first.size() + point->second.size() > text.size()) std::abort();
    }
    // A text called safe to type holds no control character.
    if (tessaly::is_safe_host_text(text))
        for (const char c : text)
            if (static_cast<unsigned char>(c) < 0x20) std::abort();
    return 0;
}
