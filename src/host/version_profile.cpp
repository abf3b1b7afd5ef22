// The version table.
#include "host/version_profile.h"

namespace tessaly {
namespace {

// One entry per version text, in the order of kTargetVersions; because the array is static, the
// pointers that find_version_profile returns stay valid for the whole run.
constexpr VersionProfile kProfiles[] = {
    {"LT 2000", "ｺﾏﾝﾄﾞ: ", "Afx:400000:8:", Transport::copy_data, "", false},
    {"LT 2006", "コマンド: ", "Afx:00400000:8:", Transport::paste, "Afx:00400000:", false},
    {"LT 2014", "コマンド: ", "Afx:", Transport::paste, "Afx:", true},
    {"2002", "ｺﾏﾝﾄﾞ: ", "Afx:400000:8:", Transport::copy_data, "", false},
    {"2006", "コマンド: ", "Afx:00400000:8:", Transport::paste, "Afx:00400000:", false},
};

} // namespace

const VersionProfile* find_version_profile(std::string_view version) {
    // Exact, case-sensitive match: "LT 2006" finds the second entry, "lt 2006" finds none.
    for (const VersionProfile& profile : kProfiles)
        if (profile.version == version) return &profile;
    // Any other text, the empty one included, gives null, so callers must check.
    return nullptr;
}

} // namespace tessaly
