// Comma-separated fields as the settings file, the tables and the text tools store them.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

/// The n-th comma-separated field of `text`, counting from 0; empty for n below 0 or past the
/// last field. No quoting, escaping or trimming: for "a,,b" field 1 is "", field 2 is "b".
std::string comma_field(std::string_view text, int n);

} // namespace tessaly
