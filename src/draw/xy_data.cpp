// The XY coordinate import: source decoding, the data check, the coordinate file and the block.
#include "draw/xy_data.h"

#include "base/number.h"
#include "base/text_fields.h"
#include "draw/page_layers.h"
#include "dxf/format_real.h"
#include "host/host_link.h"
#include "host/host_text.h"
#include "platform/cp932.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace tessaly {
namespace {

constexpr PageControls page_controls{"ＸＹ座標", xy_controls, {}};

// Returned by check_xy_data when no line holds a tab, comma or space; xy_request's check shows it
// as a confirmation message.
constexpr std::string_view no_separator_message =
    "データに区切り（タブorカンマorスペース）がありません。";
// Returned by check_xy_data when a separator was found but no line yields a numeric pair.
constexpr std::string_view no_data_message = "データがありません。";
constexpr std::string_view unreadable_file_message = "座標ファイルを読み書きできません。";

// Spaces and control characters at both ends go, as a spreadsheet's cells carry them.
std::string trimmed(std::string_view text) {
    // Any byte at or below 0x20 counts, so tabs, CR and other control bytes go too; bytes of
    // multi-byte UTF-8 sequences are 0x80 or above and stay, so a full-width space is not trimmed.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

void append_utf8(std::string& out, char32_t c) {
    // Encodes one code point in one to four bytes by its range; e.g. U+00E9 gives 0xC0 | 3 = 0xC3,
    // then 0x80 | 0x29 = 0xA9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 code units to UTF-8; nothing for an odd length or a lone surrogate.
std::optional<std::string> utf16_to_utf8(std::string_view bytes, bool big_endian) {
    // Each code unit is two bytes, so a leftover byte means the input cannot be UTF-16.
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto unit = [&](std::size_t at) -> char32_t {
            const auto b0 = static_cast<unsigned char>(bytes[at]);
            const auto b1 = static_cast<unsigned char>(bytes[at + 1]);
            // The byte order comes from the mark the caller stripped: FE FF reads b0 as the high
            // byte, FF FE reads b1 as the high byte.
            return big_endian ? (b0 << 8 | b1) : (b1 << 8 | b0);
        };
        char32_t c = unit(i);
        // A high surrogate needs a low one in the next unit; e.g. D83D then DE00 combine to
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra i += 2 skips the consumed low
        // unit.
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The size is even, so i + 2 < size means the whole next unit exists.
            if (i + 2 >= bytes.size()) return std::nullopt;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            // A low surrogate without a preceding high one fails the whole decode.
            return std::nullopt;
        }
        append_utf8(out, c);
    }
    return out;
}

// True for well-formed UTF-8 (shortest forms, no surrogates).
bool is_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t more = 0;
        char32_t c = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            more = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        // The sequence's last byte sits at i + more and must lie inside the text.
        if (i + more >= text.size()) return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = c << 6 | (next & 0x3F);
        }
        // The smallest code point each length may encode; an overlong form such as C0 80 decodes
        // to 0, below 0x80, and is rejected.
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

// After check_xy_data each line is "x,y", so field 0 is x and field 1 is y; a missing or
// unparseable field gives 0.0.
double field_real(const std::string& line, int n) {
    return parse_real(comma_field(line, n)).value_or(0.0);
}

} // namespace

std::optional<std::string_view> xy_control(std::string_view name_or_label) {
    return find_page_control(page_controls, name_or_label);
}

std::optional<std::string> set_xy_control(XyPage& page, std::string_view name,
                                          std::string_view value) {
    ControlValue v;
    if (auto error = control_value(page_controls, name, value, v)) return error;
    // Each branch checks the value against its control; any other control name that control_value
    // accepted falls through to the last line and sets the coordinates box.
    if (v.control == "ComboBox10") return v.one_of(xy_sources, page.source);
    if (v.control == "ComboBox11") return v.one_of(xy_kinds, page.kind);
    if (v.control == "CheckBox9") return v.check_box(page.closed);
    return v.check_box(page.coordinates);
}

std::optional<std::vector<std::string>> decode_coordinate_text(std::string_view bytes) {
    std::optional<std::string> text;
    // The UTF-8 mark is kept out of the text; if the rest is malformed, text stays empty and the
    // decode fails instead of trying CP932.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        if (is_utf8(bytes)) text = std::string(bytes);
    } else if (bytes.starts_with("\xFF\xFE")) {
        text = utf16_to_utf8(bytes.substr(2), false);
    } else if (bytes.starts_with("\xFE\xFF")) {
        text = utf16_to_utf8(bytes.substr(2), true);
    } else {
        text = cp932::to_utf8(bytes);
    }
    // Any failed decoding yields nothing, so the caller never gets partial lines.
    if (!text) return std::nullopt;
    return split_lines(*text);
}

std::string check_xy_data(std::vector<std::string>& lines) {
    // Trimming first means a separator found later is never a leading or trailing space or tab.
    for (std::string& line : lines)
        line = trimmed(line);

    // The separator is that of the first line that has one; lines before it go.
    char separator = 0;
    while (!lines.empty()) {
        const std::string& first = lines.front();
        // Within one line tab wins over comma and comma over space; e.g. "a, b\tc" picks the tab.
        if (first.find('\t') != std::string::npos)
            separator = '\t';
        else if (first.find(',') != std::string::npos)
            separator = ',';
        else if (first.find(' ') != std::string::npos)
            separator = ' ';
        if (separator != 0) break;
        lines.erase(lines.begin());
    }
    // Every line was dropped without finding a separator, which also covers an empty input.
    if (lines.empty()) return std::string(no_separator_message);

    // Headings before the first pair go; the first line that breaks the run ends the data.
    std::size_t end = lines.size();
    bool started = false;
    // i advances only on kept lines, because erase shifts the next line into position i. Worked:
    // {"X\tY","1\t2","3\t4","","5\t6"} drops "X\tY", rewrites the next two as "1,2" and "3,4",
    // then the empty line has no tab and sets end to 2, so "5\t6" goes too.
    for (std::size_t i = 0; i < lines.size();) {
        const std::size_t at = lines[i].find(separator);
        if (at == std::string::npos) {
            end = i;
            break;
        }
        const std::string x = trimmed(std::string_view(lines[i]).substr(0, at));
        const std::string y = trimmed(std::string_view(lines[i]).substr(at + 1));
        // Only the split at the first separator counts, so "1 2 3" with a space separator has y "2
        // 3"; the stored line holds the trimmed texts, not reformatted numbers.
        if (parse_real(x) && parse_real(y)) {
            lines[i] = x + "," + y;
            started = true;
            ++i;
        } else if (started) {
            end = i;
            break;
        } else {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (end < lines.size()) lines.resize(end);
    // Reached when a separator line existed but no pair parsed; the empty string returned below is
    // what xy_request takes as success.
    if (lines.empty()) return std::string(no_data_message);
    return {};
}

bool write_coordinate_file(const std::filesystem::path& file,
                           const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        // Every line is encoded before the file is opened, so a line CP932 cannot hold returns
        // false without truncating an existing file.
        const std::optional<std::string> encoded = cp932::from_utf8(line);
        if (!encoded) return false;
        bytes += *encoded + "\r\n";
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The stream state after write and flush decides the result, so a failed write or flush
    // reports false.
    return out && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) &&
           out.flush();
}

std::optional<std::vector<std::string>> read_coordinate_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The whole file is read as raw bytes; bad() tells a read error apart from the normal end of
    // file.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    // Always CP932 with no mark check, matching the encoding write_coordinate_file uses.
    const std::optional<std::string> text = cp932::to_utf8(bytes);
    if (!text) return std::nullopt;
    return split_lines(*text);
}

std::string xy_time_stamp() {
    const std::time_t now = std::time(nullptr);
    // The palette runs one request at a time on one thread.
    const std::tm* local = std::localtime(&now);
    char text[32] = {};
    // On a null result or a failed format, the raw time_t count is used instead, so the block name
    // still varies.
    if (local == nullptr || std::strftime(text, sizeof text, "%Y%m%d%H%M%S", local) == 0)
        return std::to_string(static_cast<long long>(now));
    return text;
}

BlockPlan xy_data_block(const XyPage& page, const std::vector<std::string>& lines,
                        std::string_view direction, const struct_dxf_layer& layers,
                        std::string_view time_stamp) {
    const std::size_t n = lines.size();
    // Both coordinates are parsed once into parallel arrays, since segments and the polyline read
    // neighbouring points.
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = field_real(lines[i], 0);
        y[i] = field_real(lines[i], 1);
    }
    const bool points = page.kind == "点";
    const bool segments = page.kind == "線分";
    BlockPlan plan;
    for (std::size_t i = 0; i < n; ++i) {
        if (points) plan.entities += dxf_point(layers.thick_layer, x[i], y[i]);
        if (segments && i + 1 < n)
            plan.entities += dxf_line(layers, pen_thick, x[i], y[i], x[i + 1], y[i + 1]);
        if (page.coordinates)
            plan.entities += dxf_text(layers.thick_layer, "左", x[i], y[i], "3",
                                      "(" + format_real(x[i]) + "," + format_real(y[i]) + ")");
    }
    // The closing LINE joins the last point back to the first; with 3 points it adds 2-0 for three
    // lines in all.
    if (segments && page.closed && n > 0)
        plan.entities += dxf_line(layers, pen_thick, x[n - 1], y[n - 1], x[0], y[0]);
    // The polyline is one entity holding all n points and is closed by its own flag, not by an
    // extra line.
    if (page.kind == "ポリライン")
        plan.entities += dxf_polyline(layers, pen_thick, static_cast<int>(n), x, y, page.closed);
    // The time stamp keeps the block names of repeated imports apart.
    plan.name = "ＸＹ座標" + std::string(time_stamp);
    plan.angle = angle_of_direction(direction);
    plan.explode = true;
    return plan;
}

PageRequest xy_request(const XyPage& page, XyEnvironment environment) {
    // The cleaned lines from the check, for the end of the request.
    auto cleaned = std::make_shared<std::vector<std::string>>();
    auto env = std::make_shared<XyEnvironment>(std::move(environment));
    PageRequest request;
    // Read errors, a cancelled dialog and data errors all come back as confirmations; the empty
    // message marks the cancel.
    request.check = [env, cleaned]() -> std::optional<PageMessage> {
        std::string message;
        std::optional<std::vector<std::string>> lines = env->read_source(message);
        if (!message.empty()) return PageMessage{PageMessage::Kind::confirmation, message};
        if (!lines) return PageMessage{PageMessage::Kind::confirmation, ""}; // dialog cancelled
        const std::string error = check_xy_data(*lines);
        if (!error.empty()) return PageMessage{PageMessage::Kind::confirmation, error};
        // Written and read back now, so a file that fails stops the request before the host
        // is touched.
        if (!write_coordinate_file(env->coordinate_file, *lines) ||
            read_coordinate_file(env->coordinate_file) != lines) {
            std::error_code ignored;
            // The error_code form of remove keeps a missing file or a failed delete from throwing.
            std::filesystem::remove(env->coordinate_file, ignored);
            return PageMessage{PageMessage::Kind::confirmation,
                               std::string(unreadable_file_message)};
        }
        *cleaned = std::move(*lines);
        return std::nullopt;
    };
    request.layers = [](const std::string& current_layer) { return xy_data_layers(current_layer); };
    request.generate = [page, env](HostLink& link, std::string_view direction,
                                   const struct_dxf_layer& layers) -> std::string {
        // The generator reads the file again rather than the check's lines; a missing or emptied
        // file gives the same message as in the check.
        const std::optional<std::vector<std::string>> lines =
            read_coordinate_file(env->coordinate_file);
        if (!lines || lines->empty()) return std::string(unreadable_file_message);
        // A supplied time_stamp replaces the clock, which fixes the block name.
        const std::string stamp = env->time_stamp ? env->time_stamp() : xy_time_stamp();
        const BlockPlan plan = xy_data_block(page, *lines, direction, layers, stamp);
        return link.insert_dxf_block(plan.name, plan.entities, plan.angle, plan.explode, plan.point)
            .error;
    };
    // The file is removed whether or not the block was made; the cleaned lines go to put_text only
    // after a generated block, joined by CR LF with none after the last.
    request.after = [env, cleaned](bool generated) {
        if (generated && env->put_text) {
            std::string text;
            for (const std::string& line : *cleaned)
                text += (text.empty() ? "" : "\r\n") + line;
            env->put_text(text);
        }
        std::error_code ignored;
        std::filesystem::remove(env->coordinate_file, ignored);
    };
    return request;
}

} // namespace tessaly
