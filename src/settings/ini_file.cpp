// The settings file: private-profile lines decoded from CP932, edited in place, saved atomically.
#include "settings/ini_file.h"

#include "base/number.h"
#include "dxf/format_real.h"
#include "platform/cp932.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tessaly {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only A-Z and a-z fold; bytes of multi-byte UTF-8 characters are all above 0x7F, so
// full-width letters stay distinct as they do in the profile functions of the host system.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// True when the value starts and ends with the same quote character, single or double.
bool quoted_pair(std::string_view value) {
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
           value.back() == value.front();
}

// One matching pair of surrounding quotes, double or single, is removed on read, as the
// Windows profile functions do, so that a value can keep leading and trailing spaces.
std::string_view unquote(std::string_view value) {
    if (quoted_pair(value)) return value.substr(1, value.size() - 2);
    return value;
}

bool is_quote(char c) {
    return c == '"' || c == '\'';
}

// A value that would lose its blanks or its own quotes on reading is written inside double
// quotes; so is one that starts and ends with any quote, which costs nothing and reads back.
std::string quote_if_needed(std::string_view value) {
    const bool needs = !value.empty() &&
                       (is_blank(value.front()) || is_blank(value.back()) ||
                        (value.size() >= 2 && is_quote(value.front()) && is_quote(value.back())));
    if (!needs) return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

enum class LineKind { other, section, key };

struct Line {
    LineKind kind = LineKind::other;
    std::string_view name;        // section or key name, trimmed
    std::size_t value_offset = 0; // where the value starts in the line (just after '=')
};

// Given one decoded line, we return what it is: a section header "[name]" (name up to the
// first ']'), a "key=value" line split at the first '=', or anything else (comments, blank
// lines, text without '=', a '[' without ']'), which is only ever kept as it is.
Line classify(std::string_view text) {
    const std::string_view trimmed = trim(text);
    if (trimmed.empty() || trimmed.front() == ';') return {};
    if (trimmed.front() == '[') {
        const auto close = trimmed.find(']', 1);
        if (close == std::string_view::npos) return {};
        return {LineKind::section, trim(trimmed.substr(1, close - 1)), 0};
    }
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return {};
    const std::string_view key = trim(text.substr(0, equals));
    if (key.empty()) return {};
    return {LineKind::key, key, equals + 1};
}

std::string value_of(std::string_view text, const Line& line) {
    return std::string(unquote(trim(text.substr(line.value_offset))));
}

std::string path_text(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::string quoted_path(const fs::path& path) {
    return "\"" + path_text(path) + "\"";
}

std::string errno_text(int error) {
    return std::generic_category().message(error);
}

// Returns the byte offset of the first byte that does not belong to well-formed UTF-8
// (no overlong forms, no surrogates, nothing above U+10FFFF), or npos when all is well.
std::size_t invalid_utf8_offset(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            if (byte == 0xE0) low = 0xA0;
            if (byte == 0xED) high = 0x9F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            if (byte == 0xF0) low = 0x90;
            if (byte == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        if (i + length > text.size()) return i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (next < min || next > max) return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Why a section or key name, or a value, cannot be written so that it reads back the same;
// empty when it can.
std::string unwritable(std::string_view section, std::string_view key, std::string_view value) {
    const auto has_line_break = [](std::string_view text) {
        return text.find_first_of("\r\n") != std::string_view::npos;
    };
    const std::string where = "[" + std::string(section) + "] " + std::string(key);
    if (section.empty() || section != trim(section) || has_line_break(section) ||
        section.find(']') != std::string_view::npos)
        return "the section name \"" + std::string(section) +
               "\" cannot be stored (empty, blanks at an end, \"]\" or a line break)";
    if (key.empty() || key != trim(key) || has_line_break(key) ||
        key.find('=') != std::string_view::npos || key.front() == ';' || key.front() == '[')
        return "the key name \"" + std::string(key) + "\" in [" + std::string(section) +
               "] cannot be stored (empty, blanks at an end, \"=\", a line break, or a "
               "leading \";\" or \"[\")";
    if (has_line_break(value))
        return "the value of " + where + " holds a line break, which the file cannot store";
    return {};
}

struct SectionRange {
    std::size_t header = 0; // index of the "[name]" line
    std::size_t end = 0;    // index of the next section header, or the line count
};

// The first section named `section`: its header is one of `headers` (the indices of every
// section header, in order), and it runs to the next one.
std::optional<SectionRange> find_section(const std::vector<std::string>& lines,
                                         const std::vector<std::size_t>& headers,
                                         std::string_view section) {
    for (std::size_t h = 0; h < headers.size(); ++h) {
        if (!same_name(classify(lines[headers[h]]).name, section)) continue;
        return SectionRange{headers[h], h + 1 < headers.size() ? headers[h + 1] : lines.size()};
    }
    return std::nullopt;
}

std::optional<std::size_t> find_key(const std::vector<std::string>& lines,
                                    const SectionRange& range, std::string_view key) {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const Line line = classify(lines[i]);
        if (line.kind == LineKind::key && same_name(line.name, key)) return i;
    }
    return std::nullopt;
}

std::string unique_suffix() {
    // Seeded once per thread from the OS and the clock; the counter keeps two saves in one
    // thread apart even if the generator repeated.
    thread_local std::mt19937_64 generator = [] {
        std::seed_seq::result_type entropy = 0;
        try {
            entropy = std::random_device{}();
        } catch (...) {
            // No random device: the clock alone still makes clashes unlikely, and the
            // exclusive create below catches the rest.
        }
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        std::seed_seq seed{entropy, static_cast<std::seed_seq::result_type>(now),
                           static_cast<std::seed_seq::result_type>(now >> 32)};
        return std::mt19937_64(seed);
    }();
    static std::atomic<unsigned> counter{0};
    char text[32];
    std::snprintf(text, sizeof text, "%012llx%04x",
                  static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull),
                  (counter.fetch_add(1) & 0xFFFFu));
    return text;
}

std::FILE* create_exclusive(const fs::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

std::FILE* open_for_reading(const fs::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

bool sync_file(std::FILE* file) {
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// After a rename the directory entry itself must reach the disk too; best effort, since some
// file systems cannot sync a directory and the data is already safe in either name.
void sync_folder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        (void)fsync(fd);
        ::close(fd);
    }
#endif
}

} // namespace

ProfileLoad ProfileDocument::from_bytes(std::string_view bytes) {
    ProfileLoad result;
    std::optional<std::string> text;
    if (bytes.substr(0, utf8_bom.size()) == utf8_bom) {
        // A byte order mark says an editor saved the file as UTF-8; it is written back as CP932.
        bytes.remove_prefix(utf8_bom.size());
        const std::size_t bad = invalid_utf8_offset(bytes);
        if (bad == std::string_view::npos)
            text = std::string(bytes);
        else
            result.error = "the file starts as UTF-8 but is not UTF-8 text at byte " +
                           std::to_string(bad + utf8_bom.size());
    } else {
        cp932::CodecError codec_error;
        text = cp932::to_utf8(bytes, &codec_error);
        if (!text)
            result.error = "the file is not code page 932 text (" + codec_error.message + ")";
    }
    if (!text) {
        result.status = ProfileStatus::unreadable;
        result.document.save_block_ = result.error;
        return result;
    }
    result.document.lines_ = split_lines(*text);
    result.document.index_sections();
    result.status = ProfileStatus::ok;
    return result;
}

void ProfileDocument::index_sections() {
    section_lines_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (classify(lines_[i]).kind == LineKind::section) section_lines_.push_back(i);
}

ProfileLoad ProfileDocument::load(const fs::path& path) {
    const auto unreadable = [&path](const std::string& reason) {
        ProfileLoad result;
        result.status = ProfileStatus::unreadable;
        result.error = "Cannot read the settings file " + quoted_path(path) + ": " + reason;
        result.document.save_block_ = result.error + "; it is left as it is";
        return result;
    };

    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return ProfileLoad{};
    if (ec) return unreadable(ec.message());
    if (status.type() == fs::file_type::directory) return unreadable("it is a folder");
    if (status.type() != fs::file_type::regular) return unreadable("it is not a regular file");

    std::FILE* file = open_for_reading(path);
    if (!file) return unreadable(errno_text(errno));
    std::string bytes;
    char buffer[1 << 14];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    const int read_errno = errno;
    std::fclose(file);
    if (failed) return unreadable(errno_text(read_errno));

    ProfileLoad result = from_bytes(bytes);
    if (result.status == ProfileStatus::unreadable) return unreadable(result.error);
    return result;
}

std::optional<std::string> ProfileDocument::value(std::string_view section,
                                                  std::string_view key) const {
    const auto range = find_section(lines_, section_lines_, section);
    if (!range) return std::nullopt;
    const auto index = find_key(lines_, *range, key);
    if (!index) return std::nullopt;
    return value_of(lines_[*index], classify(lines_[*index]));
}

void ProfileDocument::set_value(std::string_view section, std::string_view key,
                                std::string_view value) {
    if (std::string reason = unwritable(section, key, value); !reason.empty()) {
        if (save_block_.empty()) save_block_ = std::move(reason);
        return;
    }
    const std::string stored = quote_if_needed(value);
    const auto range = find_section(lines_, section_lines_, section);
    if (!range) {
        // A new section goes at the end, set off by a blank line like the sections before it.
        if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::string(key) + "=" + stored);
        section_lines_.push_back(lines_.size() - 2);
        changed_ = true;
        return;
    }
    if (const auto index = find_key(lines_, *range, key)) {
        std::string& text = lines_[*index];
        const Line line = classify(text);
        // An unchanged value leaves the line byte for byte, quotes and spacing included.
        if (value_of(text, line) == value) return;
        // Keep the key's spelling and the blanks around "=" as the user wrote them.
        std::size_t keep = line.value_offset;
        while (keep < text.size() && is_blank(text[keep]))
            ++keep;
        text = text.substr(0, keep) + stored;
        changed_ = true;
        return;
    }
    // A new key follows the section's last key line, so comments and blank lines that
    // introduce the next section stay with it.
    std::size_t insert_at = range->header + 1;
    for (std::size_t i = range->header + 1; i < range->end; ++i)
        if (classify(lines_[i]).kind == LineKind::key) insert_at = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at),
                  std::string(key) + "=" + stored);
    // The headers after the new line move down by one.
    for (std::size_t& header : section_lines_)
        if (header >= insert_at) ++header;
    changed_ = true;
}

std::string ProfileDocument::read_text(std::string_view section, std::string_view key,
                                       std::string_view fallback) const {
    if (auto text = value(section, key)) return std::move(*text);
    return std::string(fallback);
}

int ProfileDocument::read_int(std::string_view section, std::string_view key, int fallback) const {
    const auto text = value(section, key);
    if (!text) return fallback;
    return parse_int(*text).value_or(fallback);
}

double ProfileDocument::read_real(std::string_view section, std::string_view key,
                                  double fallback) const {
    const auto text = value(section, key);
    if (!text) return fallback;
    return parse_real(*text).value_or(fallback);
}

bool ProfileDocument::read_flag(std::string_view section, std::string_view key,
                                bool fallback) const {
    const auto text = value(section, key);
    if (!text) return fallback;
    const auto number = parse_int(*text);
    return number ? *number != 0 : fallback;
}

std::string ProfileDocument::read_field_text(std::string_view section, std::string_view key,
                                             double fallback) const {
    return format_real(read_real(section, key, fallback));
}

void ProfileDocument::write_text(std::string_view section, std::string_view key,
                                 std::string_view value) {
    set_value(section, key, value);
}

void ProfileDocument::write_int(std::string_view section, std::string_view key, int value) {
    set_value(section, key, std::to_string(value));
}

void ProfileDocument::write_real(std::string_view section, std::string_view key, double value) {
    set_value(section, key, format_real(value));
}

void ProfileDocument::write_flag(std::string_view section, std::string_view key, bool on) {
    set_value(section, key, on ? "1" : "0");
}

void ProfileDocument::write_field_text(std::string_view section, std::string_view key,
                                       std::string_view text) {
    set_value(section, key, text);
}

std::optional<std::string> ProfileDocument::to_bytes(std::string* error) const {
    if (!save_block_.empty()) {
        if (error) *error = save_block_;
        return std::nullopt;
    }
    std::string bytes;
    std::string_view section;
    bool in_section = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line line = classify(lines_[i]);
        if (line.kind == LineKind::section) {
            section = line.name;
            in_section = true;
        }
        cp932::CodecError codec_error;
        const auto encoded = cp932::from_utf8(lines_[i], &codec_error);
        if (!encoded) {
            if (error) {
                const std::string where =
                    line.kind == LineKind::key && in_section
                        ? "[" + std::string(section) + "] " + std::string(line.name)
                        : "line " + std::to_string(i + 1);
                *error =
                    where + " cannot be written in code page 932 (" + codec_error.message + ")";
            }
            return std::nullopt;
        }
        bytes += *encoded;
        bytes += "\r\n";
    }
    return bytes;
}

bool ProfileDocument::save(const fs::path& path, std::string* error,
                           const BeforeReplace& before_replace) const {
    std::string reason;
    const auto bytes = to_bytes(&reason);
    if (bytes && replace_file_atomically(path, *bytes, &reason, before_replace)) return true;
    if (error) *error = "The settings were not saved to " + quoted_path(path) + ": " + reason;
    return false;
}

fs::path settings_path_for(const fs::path& executable) {
    fs::path path = executable;
    path.replace_extension(".ini");
    return path;
}

bool replace_file_atomically(const fs::path& path, std::string_view bytes, std::string* error,
                             const BeforeReplace& before_replace) {
    const auto fail = [error](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };
    std::error_code ec;
    fs::path target = path;
    // Keep a link the user made: replace the file it points to, not the link.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        target = fs::weakly_canonical(path, ec);
        if (ec) return fail("cannot follow the link " + quoted_path(path) + ": " + ec.message());
    }
    if (!target.has_filename()) return fail(quoted_path(path) + " names no file");
    const fs::path folder = target.parent_path();

    fs::path temporary;
    std::FILE* file = nullptr;
    int create_errno = 0;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        fs::path name = target.filename();
        name += "." + unique_suffix() + ".tmp";
        temporary = folder / name;
        file = create_exclusive(temporary);
        create_errno = errno;
        if (!file && create_errno != EEXIST) break;
    }
    if (!file)
        return fail("cannot create a temporary file in " +
                    quoted_path(folder.empty() ? fs::path(".") : folder) + ": " +
                    errno_text(create_errno));

    const auto abandon = [&](const std::string& reason) {
        if (file) std::fclose(file);
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return fail(reason);
    };
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return abandon("cannot write " + quoted_path(temporary) + ": " + errno_text(errno));
    if (std::fflush(file) != 0)
        return abandon("cannot write " + quoted_path(temporary) + ": " + errno_text(errno));
    if (!sync_file(file))
        return abandon("cannot flush " + quoted_path(temporary) + " to disk: " + errno_text(errno));
    const int closed = std::fclose(file);
    file = nullptr;
    if (closed != 0)
        return abandon("cannot close " + quoted_path(temporary) + ": " + errno_text(errno));

    // The new file takes over the old one's permissions; best effort.
    const fs::file_status old_status = fs::status(target, ec);
    if (!ec && fs::is_regular_file(old_status))
        fs::permissions(temporary, old_status.permissions(), ec);

    if (before_replace && !before_replace(temporary))
        return abandon("the replacement of " + quoted_path(target) + " was abandoned");
    fs::rename(temporary, target, ec);
    if (ec) return abandon("cannot replace " + quoted_path(target) + ": " + ec.message());
    sync_folder(folder);
    return true;
}

} // namespace tessaly
