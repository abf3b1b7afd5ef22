// The options every tessaly-cli command reads the same way.
#include "cli/options.h"

namespace tessaly {

bool is_option(std::string_view arg, std::string_view option) {
    return arg == option ||
           (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=');
}

std::optional<std::string> take_option_value(const std::vector<std::string_view>& args,
                                             std::size_t& i, std::string_view option,
                                             std::optional<std::string>& slot) {
    const std::string_view arg = args[i];
    std::string_view value;
    if (arg.size() > option.size() && arg[option.size()] == '=')
        value = arg.substr(option.size() + 1);
    else if (i + 1 < args.size())
        value = args[++i];
    else
        return std::string(option) + " に値がありません / needs a value";
    // A second use is a mistake, not "the last one wins".
    if (slot) return std::string(option) + " が二度指定されています / is given twice";
    slot = std::string(value);
    return std::nullopt;
}

} // namespace tessaly
