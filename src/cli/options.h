// The options every tessaly-cli command reads the same way: "--name VALUE" or "--name=VALUE".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// True when `arg` is `option` itself or "option=VALUE".
bool is_option(std::string_view arg, std::string_view option);

/// Stores the value of the option at `args[i]` in `slot` ("--name VALUE" moves `i` on to the
/// value). The error text when the value is missing or the option was already given.
std::optional<std::string> take_option_value(const std::vector<std::string_view>& args,
                                             std::size_t& i, std::string_view option,
                                             std::optional<std::string>& slot);

} // namespace tessaly
