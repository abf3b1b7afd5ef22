// Text list rules of the text acquisition window and the block leader.
#include "text_tools/text_list.h"

#include "host/host_text.h"
#include "platform/cp932.h"

#include <algorithm>

namespace tessaly {
namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string replace_all(std::string_view text, std::string_view source, std::string_view target) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t found = text.find(source, pos);
        if (found == std::string_view::npos) break;
        out.append(text.substr(pos, found - pos));
        out.append(target);
        pos = found + source.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string reversed(std::string_view text) {
    return std::string(text.rbegin(), text.rend());
}

} // namespace

std::string_view trim_blank(std::string_view text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string replacement_token(std::string_view field) {
    if (field == "改行") return std::string(paragraph_break);
    if (field == "Tab") return "\t";
    return std::string(field);
}

// Given the text, we keep it as out + rest, rest stored reversed so that putting text back in
// front of it is an append. No occurrence starts inside `out`, so each step only looks at the
// rest and at the few characters of `out` an inserted target can join with: linear in the
// text for ordinary replacements instead of a search from the start per occurrence.
std::string replace_until_gone(std::string text, std::string_view source, std::string_view target) {
    if (source.empty() || !contains(text, source)) return text;
    if (contains(target, source)) return replace_all(text, source, target);
    // A shorter target shortens the text at every step, so only other targets need a bound.
    const bool shrinks = target.size() < source.size();
    const std::size_t step_limit = 8 * (text.size() + 16);
    const std::string reversed_source = reversed(source);
    std::string out;
    std::string rest = reversed(text);
    for (std::size_t steps = 0;; ++steps) {
        if (!shrinks && steps > step_limit) return replace_all(text, source, target);
        const std::size_t found = rest.rfind(reversed_source);
        if (found == std::string::npos) break;
        // The rest's front up to the occurrence joins `out`; the occurrence leaves the rest.
        const std::size_t before = rest.size() - found - source.size();
        out.append(rest.rbegin(), rest.rbegin() + static_cast<std::ptrdiff_t>(before));
        rest.resize(found);
        const std::size_t tail = std::min(source.size() - 1, out.size());
        std::string window = out.substr(out.size() - tail);
        out.resize(out.size() - tail);
        window.append(target);
        window.append(source);
        window.erase(window.find(source), source.size());
        rest.append(window.rbegin(), window.rend());
    }
    out.append(rest.rbegin(), rest.rend());
    return out;
}

std::vector<std::string> finish_text_list(std::vector<std::string> lines,
                                          std::string_view separator,
                                          const TextToolOptions& options) {
    // Alignment code, then the host's control codes for φ, ° and ±.
    static constexpr std::pair<std::string_view, std::string_view> codes[] = {
        {"%%c", "φ"}, {"%%C", "φ"}, {"\\U+2205", "φ"}, {"%%d", "°"},
        {"%%D", "°"}, {"%%p", "±"}, {"%%P", "±"},
    };
    for (std::string& line : lines) {
        if (line.starts_with("\\A1;")) line.erase(0, 4);
        for (const auto& [from, to] : codes)
            line = replace_until_gone(std::move(line), from, to);
    }

    // Replacement rows act on the whole list, so a row can join lines.
    for (const ReplacementRow& row : options.rows) {
        if (!row.on || row.source.empty()) continue;
        std::string joined;
        for (const std::string& line : lines)
            joined += line + "\r\n";
        lines = split_lines(replace_until_gone(std::move(joined), replacement_token(row.source),
                                               replacement_token(row.target)));
    }

    // Paragraph split: each paragraph becomes a line, with the line's prefix up to the
    // separator repeated in front of each.
    std::vector<std::string> split;
    split.reserve(lines.size());
    for (std::string& line : lines) {
        if (!contains(line, paragraph_break)) {
            split.push_back(std::move(line));
            continue;
        }
        std::string_view rest = line;
        std::string prefix;
        if (!separator.empty()) {
            const std::size_t at = rest.find(separator);
            if (at != std::string_view::npos) {
                prefix = std::string(rest.substr(0, at + separator.size()));
                rest.remove_prefix(at + separator.size());
            }
        }
        for (std::size_t at; (at = rest.find(paragraph_break)) != std::string_view::npos;) {
            split.push_back(prefix + std::string(rest.substr(0, at)));
            rest.remove_prefix(at + paragraph_break.size());
        }
        split.push_back(prefix + std::string(rest));
    }
    lines = std::move(split);

    if (!options.search.empty()) {
        std::string key = options.search;
        if (!options.exact) {
            key = replace_all(key, "　", "");
            key = cp932::to_fullwidth_upper(trim_blank(key));
        }
        // A key of spaces only is empty now, and an empty key is found in no line.
        std::erase_if(lines, [&](const std::string& line) {
            if (key.empty()) return true;
            return options.exact ? !contains(line, key)
                                 : !contains(cp932::to_fullwidth_upper(line), key);
        });
    }

    if (options.sort == "コード順")
        std::stable_sort(
            lines.begin(), lines.end(),
            [](const std::string& a, const std::string& b) { return cp932::compare(a, b) < 0; });
    return lines;
}

std::string memo_with(std::string memo, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        memo += line;
        memo += "\r\n";
    }
    return memo;
}

namespace {

// The index of the line after the last "list" echo, or nothing.
std::optional<std::size_t> after_list_echo(const std::vector<std::string>& lines,
                                           std::string_view idle_prompt) {
    const std::string echo = std::string(idle_prompt) + "list";
    for (std::size_t i = lines.size(); i-- > 0;)
        if (lines[i].starts_with(echo)) return i + 1;
    return std::nullopt;
}

} // namespace

std::optional<std::vector<std::string>> parse_list_output(const std::vector<std::string>& lines,
                                                          std::string_view idle_prompt,
                                                          const TextToolOptions& options) {
    const auto first = after_list_echo(lines, idle_prompt);
    if (!first) return std::nullopt;
    std::vector<std::string> texts;
    for (std::size_t i = *first; i < lines.size(); ++i) {
        const std::string_view t = trim_blank(lines[i]);
        if (t.starts_with("文字 ") && options.text) {
            texts.emplace_back(t.substr(std::string_view("文字 ").size()));
        } else if (t.starts_with("内容:") && options.leader) {
            std::string_view content = t.substr(std::string_view("内容:").size());
            while (!content.empty() && static_cast<unsigned char>(content.front()) <= 0x20)
                content.remove_prefix(1);
            texts.emplace_back(content);
        }
    }
    return texts;
}

std::string block_name_from_listing(const std::vector<std::string>& lines,
                                    std::string_view idle_prompt) {
    const auto first = after_list_echo(lines, idle_prompt);
    if (!first) return {};
    for (std::size_t i = lines.size(); i-- > *first;) {
        std::string_view t = trim_blank(lines[i]);
        const std::size_t open = t.find('"');
        if (open == std::string_view::npos) continue;
        t.remove_prefix(open + 1);
        return std::string(t.substr(0, t.find('"')));
    }
    return {};
}

bool selection_was_made(const std::vector<std::string>& history) {
    for (auto line = history.rbegin(); line != history.rend(); ++line) {
        const std::string_view t = trim_blank(*line);
        if (t.empty()) continue;
        if (contains(t, "select")) return false;
        std::size_t digits = 0;
        while (digits < t.size() && t[t.size() - 1 - digits] >= '0' &&
               t[t.size() - 1 - digits] <= '9')
            ++digits;
        if (digits == 0) continue;
        // The whole number counts: 10 and 100 objects are a selection too.
        const std::string_view number = t.substr(t.size() - digits);
        return number.find_first_not_of('0') != std::string_view::npos;
    }
    return false;
}

bool history_shows_cancel(const std::vector<std::string>& history, std::string_view idle_prompt) {
    for (auto line = history.rbegin(); line != history.rend(); ++line) {
        if (contains(*line, "ｷｬﾝｾﾙ") || contains(*line, "キャンセル")) return true;
        if (line->starts_with(idle_prompt)) return false;
    }
    return false;
}

} // namespace tessaly
