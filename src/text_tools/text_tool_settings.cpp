// Section 文字取得、置換 of the settings file.
#include "text_tools/text_tool_settings.h"

#include "platform/cp932.h"

namespace tessaly {
namespace {

// Row indexes 0 to 2 become full-width digits, so row 0's flag key is "１有無".
constexpr std::string_view digits[] = {"１", "２", "３"};

std::string key(std::size_t row, std::string_view name) {
    return std::string(digits[row]) + std::string(name);
}

} // namespace

// Starting from TextToolOptions' rows means each missing key keeps its default, for example row
// 2's source "改行".
std::array<ReplacementRow, 3> load_replacement_rows(const ProfileDocument& document) {
    std::array<ReplacementRow, 3> rows = TextToolOptions{}.rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ReplacementRow& row = rows[i];
        row.on = document.read_flag(text_tool_section, key(i, "有無"), row.on);
        row.source = document.read_text(text_tool_section, key(i, "元"), row.source);
        row.target = document.read_text(text_tool_section, key(i, "先"), row.target);
    }
    return rows;
}

std::vector<std::string> save_replacement_rows(ProfileDocument& document,
                                               const std::array<ReplacementRow, 3>& rows) {
    std::vector<std::string> kept;
    // A value is written only if it converts to CP932 and has no CR or LF. Otherwise the file
    // keeps its old value, and the key is reported as, for example, "[文字取得、置換] １元".
    const auto text = [&](const std::string& name, const std::string& value) {
        const bool fits =
            cp932::from_utf8(value).has_value() && value.find_first_of("\r\n") == std::string::npos;
        if (!fits) {
            kept.push_back("[" + std::string(text_tool_section) + "] " + name);
            return;
        }
        document.write_text(text_tool_section, name, value);
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The flag is written for each row without any check; only the two text values can be held
        // back.
        document.write_flag(text_tool_section, key(i, "有無"), rows[i].on);
        text(key(i, "元"), rows[i].source);
        text(key(i, "先"), rows[i].target);
    }
    return kept;
}

} // namespace tessaly
