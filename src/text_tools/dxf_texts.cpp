// DXF text reader and table arrangement.
#include "text_tools/dxf_texts.h"

#include "base/number.h"
#include "base/text_fields.h"
#include "platform/cp932.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace tessaly {
namespace {

std::string_view trim_spaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Lines at LF, a CR before it dropped, so CR LF and LF files read alike.
std::vector<std::string_view> dxf_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 8);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// AutoCAD 2007 (AC1021) and later write UTF-8; the version stands in the header.
bool utf8_file(std::string_view bytes) {
    const std::size_t at = bytes.substr(0, 1 << 16).find("$ACADVER");
    if (at == std::string_view::npos) return false;
    const std::size_t ac = bytes.find("AC", at + 8);
    if (ac == std::string_view::npos || ac + 6 > bytes.size()) return false;
    int version = 0;
    const auto digits = bytes.substr(ac + 2, 4);
    std::from_chars(digits.data(), digits.data() + digits.size(), version);
    return version >= 1021;
}

struct Reading {
    DxfTextEntry entry;
    std::string owner;
    bool has_owner = false;
    std::string chunks;
    bool readable = true;
};

} // namespace

std::optional<std::string> cut_coordinate(std::string_view value) {
    value = trim_spaces(value);
    // A plain decimal is cut as written, without rounding.
    std::string_view body = value;
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) body.remove_prefix(1);
    const std::size_t dot = body.find('.');
    const bool plain = dot != std::string_view::npos &&
                       body.find_first_not_of("0123456789.") == body.npos &&
                       body.find('.', dot + 1) == body.npos && body.size() > 1;
    if (plain) {
        const std::size_t cut = value.find('.') + 5;
        return std::string(value.substr(0, std::min(cut, value.size())));
    }
    const auto number = parse_real(value);
    if (!number) return std::nullopt;
    // Other forms: the number, truncated to four decimals through its decimal text so that
    // no binary rounding sneaks in.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, *number, std::chars_format::fixed, 12);
    std::string text(buffer, result.ptr);
    const std::size_t point = text.find('.');
    if (point != std::string::npos) {
        text.resize(point + 5);
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

DxfTexts read_dxf_texts(std::string_view bytes) {
    DxfTexts result;
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const bool utf8 = utf8_file(bytes);
    // One conversion of the whole file is far cheaper than one per text; a file with a bad
    // byte somewhere is read value by value so that only that text is lost.
    std::optional<std::string> decoded;
    if (utf8)
        decoded = std::string(bytes);
    else
        decoded = cp932::to_utf8(bytes);
    const bool per_value = !decoded;
    const std::vector<std::string_view> lines = dxf_lines(per_value ? bytes : *decoded);

    const auto text_of = [&](std::string_view value, std::size_t line_number,
                             bool& readable) -> std::string {
        if (!per_value || is_ascii(value)) return std::string(value);
        cp932::CodecError error;
        if (auto text = cp932::to_utf8(value, &error)) return *text;
        result.problems.push_back("行 " + std::to_string(line_number) +
                                  ": 文字コードを読めない文字列 (" + error.message + ")");
        readable = false;
        return {};
    };

    std::optional<Reading> current;
    std::string record_type; // the group-0 type of the object being read
    std::string record_handle;
    std::unordered_set<std::string> layout_owners{"2"};
    const auto finish = [&] {
        if (current && current->readable) {
            Reading& r = *current;
            if (r.entry.kind == "MTEXT") {
                r.entry.text = r.chunks + r.entry.text;
                if (r.has_owner) r.entry.kind = r.owner; // resolved once every owner is known
            }
            result.entries.push_back(std::move(r.entry));
        }
        current.reset();
    };
    std::vector<std::size_t> owned; // entries whose kind holds their owner handle for now

    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string_view code_text = trim_spaces(lines[i]);
        int code = 0;
        const auto parsed =
            std::from_chars(code_text.data(), code_text.data() + code_text.size(), code);
        if (parsed.ec != std::errc() || parsed.ptr != code_text.data() + code_text.size()) {
            result.problems.push_back("行 " + std::to_string(i + 1) + ": グループコードではない行");
            --i; // look for the next pair one line later
            continue;
        }
        const std::string_view value = lines[i + 1];
        if (code == 0) {
            const bool owned_text = current && current->entry.kind == "MTEXT" &&
                                    current->has_owner && current->readable;
            finish();
            if (owned_text) owned.push_back(result.entries.size() - 1);
            record_type = upper(trim_spaces(value));
            record_handle.clear();
            if (record_type == "TEXT" || record_type == "MTEXT") {
                current.emplace();
                current->entry.kind = record_type;
            }
            continue;
        }
        if (record_type == "BLOCK_RECORD") {
            // The model and paper space records own the drawing's own annotation.
            if (code == 5) record_handle = upper(trim_spaces(value));
            if (code == 2) {
                const std::string name = upper(trim_spaces(value));
                if ((name == "*MODEL_SPACE" || name.starts_with("*PAPER_SPACE")) &&
                    !record_handle.empty())
                    layout_owners.insert(record_handle);
            }
            continue;
        }
        if (!current) continue;
        Reading& r = *current;
        const bool is_text = r.entry.kind == "TEXT";
        switch (code) {
            case 330:
                if (!is_text) {
                    r.owner = upper(trim_spaces(value));
                    r.has_owner = true;
                }
                break;
            case 10:
            case 20:
            case 11:
            case 21: {
                // In a multiline text 11/21 is the direction of its X axis, not a position.
                if (!is_text && (code == 11 || code == 21)) break;
                const auto cut = cut_coordinate(value);
                if (!cut) {
                    result.problems.push_back("行 " + std::to_string(i + 2) + ": 座標ではない値");
                    break;
                }
                (code == 10 || code == 11 ? r.entry.x : r.entry.y) = *cut;
                break;
            }
            case 1:
                r.entry.text = text_of(value, i + 2, r.readable);
                break;
            case 3:
                if (!is_text) r.chunks += text_of(value, i + 2, r.readable);
                break;
            default:
                break;
        }
    }
    // A file cut short ends its last entity without the group 0 that would close it.
    const bool owned_text =
        current && current->entry.kind == "MTEXT" && current->has_owner && current->readable;
    finish();
    if (owned_text) owned.push_back(result.entries.size() - 1);
    for (const std::size_t index : owned) {
        std::string& kind = result.entries[index].kind;
        kind = layout_owners.contains(kind) ? "引出" : "寸法";
    }
    return result;
}

std::vector<DxfTextEntry> select_entries(std::vector<DxfTextEntry> entries,
                                         const TextToolOptions& options) {
    // Each dimension entry takes its first later twin with it: of k equal ones, every second
    // goes.
    std::unordered_map<std::string, bool> waiting;
    std::vector<DxfTextEntry> kept;
    kept.reserve(entries.size());
    for (DxfTextEntry& e : entries) {
        if (e.kind == "寸法") {
            bool& twin = waiting[e.x + '\x1f' + e.y + '\x1f' + e.text];
            twin = !twin;
            if (!twin) continue;
        }
        if ((e.kind == "TEXT" && !options.text) || (e.kind == "引出" && !options.leader) ||
            (e.kind == "寸法" && !options.dimension))
            continue;
        kept.push_back(std::move(e));
    }
    return kept;
}

std::vector<double> cluster_values(const std::vector<DxfTextEntry>& entries, bool x,
                                   double tolerance) {
    std::vector<double> values;
    values.reserve(entries.size());
    for (const DxfTextEntry& e : entries)
        if (const auto v = parse_real(x ? e.x : e.y)) values.push_back(*v);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    // A value within the tolerance of the next lower one goes, so a chain collapses onto its
    // lowest value.
    std::vector<double> clusters;
    for (std::size_t k = 0; k < values.size(); ++k)
        if (k == 0 || std::abs(values[k] - values[k - 1]) > tolerance)
            clusters.push_back(values[k]);
    return clusters;
}

std::string set_comma_field(std::string_view line, int n, std::string_view value) {
    if (n < 0) return std::string(line);
    std::string out;
    for (int k = 0; k < n; ++k) {
        out += comma_field(line, k);
        out += ',';
    }
    out += value;
    const auto commas = static_cast<int>(std::count(line.begin(), line.end(), ','));
    for (int k = n + 1; k <= commas; ++k) {
        out += ',';
        out += comma_field(line, k);
    }
    return out;
}

namespace {

// The index of the cluster value nearest to v; of two equally near, the larger.
std::size_t nearest(const std::vector<double>& values, double v) {
    const auto above = std::lower_bound(values.begin(), values.end(), v);
    auto index = static_cast<std::size_t>(above - values.begin());
    if (index == values.size()) return index - 1;
    if (index > 0 && std::abs(v - values[index - 1]) < std::abs(values[index] - v)) --index;
    return index;
}

} // namespace

std::vector<std::string> build_text_table(const std::vector<DxfTextEntry>& entries,
                                          double tolerance_x, double tolerance_y,
                                          std::string_view separator) {
    std::vector<DxfTextEntry> placed;
    for (const DxfTextEntry& e : entries)
        if (parse_real(e.x) && parse_real(e.y)) placed.push_back(e);
    if (placed.empty()) return {};
    const std::vector<double> columns = cluster_values(placed, true, tolerance_x);
    const std::vector<double> rows = cluster_values(placed, false, tolerance_y);
    // Only the filled cells are kept: a drawing whose texts share no row or column (a
    // diagonal) would otherwise hold rows times columns strings besides the output.
    std::vector<std::map<std::size_t, const std::string*>> cells(rows.size());
    for (const DxfTextEntry& e : placed) {
        const std::size_t column = nearest(columns, *parse_real(e.x));
        const std::size_t row = rows.size() - 1 - nearest(rows, *parse_real(e.y));
        cells[row][column] = &e.text;
    }
    std::vector<std::string> table;
    table.reserve(cells.size());
    for (const auto& line : cells) {
        const std::size_t width =
            std::max<std::size_t>(2, line.empty() ? 0 : line.rbegin()->first + 1);
        std::string text;
        auto cell = line.begin();
        for (std::size_t k = 0; k < width; ++k) {
            if (k > 0) text += separator;
            if (cell != line.end() && cell->first == k) {
                text += *cell->second;
                ++cell;
            }
        }
        table.push_back(std::move(text));
    }
    return table;
}

std::vector<std::string> entry_lines(const std::vector<DxfTextEntry>& entries,
                                     const TextToolOptions& options, double tolerance_x,
                                     double tolerance_y) {
    if (options.sort == "表形式")
        return build_text_table(entries, tolerance_x, tolerance_y,
                                options.separator == "Comma" ? "," : "\t");
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const DxfTextEntry& e : entries)
        texts.push_back(e.text);
    return texts;
}

} // namespace tessaly
