// How each supported host version shows itself and takes typed text.
#pragma once

#include <string_view>

namespace tessaly {

enum class Transport { copy_data, paste };

struct VersionProfile {
    std::string_view version;             // "LT 2000", "LT 2006", "LT 2014", "2002", "2006"
    std::string_view idle_prompt;         // the prompt window's text when the host is idle
    std::string_view prompt_class_prefix; // the prompt window's class contains this
    Transport transport;
    std::string_view edit_class; // the command edit's class contains this; "": none
    bool settles_slowly;         // LT 2014: prompt settling and confirmation delays
};

/// The profile of one of the five version texts, or nothing for any other text.
const VersionProfile* find_version_profile(std::string_view version);

/// The five version texts in the order the version dialog lists them.
inline constexpr std::string_view kTargetVersions[] = {"LT 2000", "LT 2006", "LT 2014", "2002",
                                                       "2006"};

} // namespace tessaly
