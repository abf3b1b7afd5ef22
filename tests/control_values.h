// Page controls set by name for the page and CLI tests: NAME=VALUE pairs and their words.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessaly::control_values {

/// NAME=VALUE words as the CLI takes them.
using Values = std::vector<std::pair<std::string, std::string>>;

/// The words of `values` for the command line.
inline std::vector<std::string> words(const Values& values) {
    std::vector<std::string> out;
    for (const auto& [name, value] : values)
        out.push_back(name + "=" + value);
    return out;
}

} // namespace tessaly::control_values
