// comma_field: drop a field n times, then take what is before the next comma.
#include "base/text_fields.h"

namespace tessaly {

std::string comma_field(std::string_view text, int n) {
    if (n < 0) return {};
    for (int i = 0; i < n; ++i) {
        const auto comma = text.find(',');
        if (comma == std::string_view::npos) return {};
        text.remove_prefix(comma + 1);
    }
    return std::string(text.substr(0, text.find(',')));
}

} // namespace tessaly
