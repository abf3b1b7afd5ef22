// The settings file: a reader and writer of the Windows private-profile (INI) format in CP932.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

struct ProfileLoad;

/// Called after the temporary file is complete and synced, before it replaces the target.
/// Returning false abandons the replacement (tests use it to inject a failure there).
using BeforeReplace = std::function<bool(const std::filesystem::path& temporary)>;

/// The lines of one settings file, decoded to UTF-8. Reads and writes go through section and
/// key names compared with ASCII case folding; every line a write does not change stays as it
/// was, in its place. Only the first of duplicate sections, and the first of duplicate keys in
/// it, is read or written.
class ProfileDocument {
  public:
    /// An empty document, as for a file that does not exist yet.
    ProfileDocument() = default;

    /// Reads the file at `path`. A missing file gives an empty document with status missing;
    /// a file that exists but cannot be read or decoded gives status unreadable, and the
    /// document then refuses to be saved so that the file is never replaced by defaults.
    static ProfileLoad load(const std::filesystem::path& path);

    /// Decodes file bytes: CP932, or UTF-8 after a UTF-8 byte order mark; CR LF or LF line ends.
    static ProfileLoad from_bytes(std::string_view bytes);

    /// The value of `key` in `section`: trimmed of spaces and tabs, one matching pair of
    /// surrounding quotes (double or single) removed. Nothing when the section or the key is
    /// missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    /// Sets `key` in `section`, changing its line in place, adding the key after the last key
    /// line of the section, or adding the section at the end. A name or value the file format
    /// cannot hold (a line break, a "=" in a key, a "]" in a section name, ...) changes
    /// nothing and makes save() fail with a message naming it.
    void set_value(std::string_view section, std::string_view key, std::string_view value);

    /// Text: the value unchanged; `fallback` only when the key is missing.
    std::string read_text(std::string_view section, std::string_view key,
                          std::string_view fallback) const;
    /// Integer: `fallback` when the key is missing or its value is not an integer.
    int read_int(std::string_view section, std::string_view key, int fallback) const;
    /// Real: `fallback` when the key is missing, empty or not a number.
    double read_real(std::string_view section, std::string_view key, double fallback) const;
    /// Flag: any integer other than 0 is on; `fallback` when missing or not an integer.
    bool read_flag(std::string_view section, std::string_view key, bool fallback) const;
    /// Field text: the value read as a real and given back as format_real's text;
    /// format_real(fallback) when the key is missing or its value is not a number.
    std::string read_field_text(std::string_view section, std::string_view key,
                                double fallback) const;

    /// Writes the text unchanged.
    void write_text(std::string_view section, std::string_view key, std::string_view value);
    /// Writes decimal digits.
    void write_int(std::string_view section, std::string_view key, int value);
    /// Writes format_real's text.
    void write_real(std::string_view section, std::string_view key, double value);
    /// Writes "1" for on, "0" for off.
    void write_flag(std::string_view section, std::string_view key, bool on);
    /// Writes the field's text exactly as given, a number or not.
    void write_field_text(std::string_view section, std::string_view key, std::string_view text);

    /// The file bytes: CP932 with CR LF line ends. Nothing, with a message in `error`, when a
    /// line holds a character CP932 lacks or an earlier set_value was refused.
    std::optional<std::string> to_bytes(std::string* error) const;

    /// Replaces the file at `path` atomically with to_bytes(). On failure returns false with a
    /// readable message in `error` (when given); the old file is then untouched. Refuses a
    /// document whose load failed. `before_replace`, when given, runs between writing the
    /// temporary file and renaming it (see replace_file_atomically).
    bool save(const std::filesystem::path& path, std::string* error,
              const BeforeReplace& before_replace = {}) const;

    /// The lines as they stand, UTF-8, without line ends.
    const std::vector<std::string>& lines() const { return lines_; }

    /// True once set_value changed a line or refused a value: saving a document read from a
    /// file that is not changed would write the same settings again.
    bool changed() const { return changed_ || !save_block_.empty(); }

  private:
    /// Finds the section headers among the lines.
    void index_sections();

    std::vector<std::string> lines_;
    /// The indices of the section header lines, in order: every lookup starts with the section,
    /// and the palette reads and writes a few hundred values at a time.
    std::vector<std::size_t> section_lines_;
    bool changed_ = false;
    // Set by a failed load or a refused set_value; save() reports it instead of writing.
    std::string save_block_;
};

/// What ProfileDocument::load found at the path.
enum class ProfileStatus {
    missing,   ///< no file: the document is empty and every read gives its default
    ok,        ///< read and decoded
    unreadable ///< exists but could not be read or decoded; see `error`
};

/// The result of reading a settings file.
struct ProfileLoad {
    ProfileDocument document;
    ProfileStatus status = ProfileStatus::missing;
    std::string error; ///< readable reason when status is unreadable
};

/// The settings file of an executable: the same path with the extension replaced by ".ini".
std::filesystem::path settings_path_for(const std::filesystem::path& executable);

/// Writes `bytes` to a uniquely named temporary file in the folder of `path`, flushes and
/// syncs it, then renames it over `path`, so the target always holds either the old or the
/// new content in full. On failure returns false, fills `error` (when given), removes the
/// temporary file and leaves the target untouched.
bool replace_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                             std::string* error, const BeforeReplace& before_replace = {});

} // namespace tessaly
