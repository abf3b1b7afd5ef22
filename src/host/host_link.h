// The palette's only way into a drawing: find the CAD host's windows, type commands into its
// command line, watch its prompt, read its command history, pick points, insert blocks.
#pragma once

#include "host/version_profile.h"
#include "platform/desktop.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// One row of the capture's diagnostic list: class name (empty for top-level windows) and
/// title or text.
struct CapturedWindowRow {
    std::string column0;
    std::string column1;
};

/// What a block insertion did, and why it stopped when it did not finish.
struct InsertResult {
    bool inserted = false; // the host took the insertion and came back idle
    std::string error;     // a message for the user when the request had to be refused
};

class HostLink {
  public:
    explicit HostLink(Desktop& desktop);

    // --- Target version and capture
    const std::string& target_version() const { return target_version_; }
    /// Takes one of the five version texts; any other text falls back to "LT 2000".
    void apply_target_version(std::string_view version);
    const VersionProfile& profile() const { return *profile_; }
    const std::string& idle_prompt() const { return idle_prompt_; }

    /// Looks for the host's windows. True when the prompt window (and the command edit
    /// where the version needs one) were found. `rows` receives the visible windows seen.
    bool capture(std::vector<CapturedWindowRow>* rows = nullptr);
    bool host_captured() const { return host_captured_; }
    bool command_edit_found() const { return command_edit_found_; }
    bool text_window_found() const { return text_window_found_; }
    WindowId host_main_window() const { return host_main_window_; }
    WindowId host_foreground_window() const { return host_foreground_window_; }
    WindowId host_text_window() const { return host_text_window_; }
    WindowId host_prompt_window() const { return host_prompt_window_; }
    WindowId host_command_edit() const { return host_command_edit_; }

    // --- Delays of the LT 2014 transport, clamped to 0..5000 ms
    void set_lt2014_delays(long long command_delay_ms, long long confirm_delay_ms);
    std::uint32_t lt2014_command_delay_ms() const { return lt2014_command_delay_ms_; }
    std::uint32_t lt2014_confirm_delay_ms() const { return lt2014_confirm_delay_ms_; }

    // --- Abort: raised by the palette (Esc, closing) or by the host's windows vanishing
    /// Safe to call from any thread.
    void request_abort() { abort_requested_ = true; }
    bool abort_requested() const { return abort_requested_; }
    void clear_abort() { abort_requested_ = false; }

    // --- Transport and prompt
    /// Waits `ms` milliseconds keeping this program's windows alive; ends early on abort.
    /// Returns the milliseconds that passed.
    std::uint32_t wait_ms(std::uint32_t ms);
    /// The prompt window's text; empty when it does not answer.
    std::string read_prompt();
    /// Waits until the prompt equals `text` (exact) or contains it. False when aborted.
    bool wait_for_prompt(std::string_view text, bool exact);
    /// Types the text into the host by the version's transport, without waiting.
    /// False when it could not be delivered (no such character in CP932, no clipboard,
    /// the window gone).
    bool post_command_text(std::string_view text);
    /// Types the text and waits for the idle prompt. False when aborted or not delivered.
    bool send_command(std::string_view text);
    /// The host's whole command history; nothing when it could not be had.
    std::optional<std::vector<std::string>> read_command_history();
    /// True when the last echo of the command is followed by a cancel line, or when the
    /// history could not be read or was empty (so nothing is done to a non-existent object).
    bool command_was_cancelled(std::string_view echo);
    /// The host's current layer; empty when the host did not say.
    std::string read_current_layer();
    /// Makes the layer current. True for an empty name; false when refused or aborted.
    bool set_current_layer(std::string_view name);
    const std::string& last_set_layer() const { return last_set_layer_; }

    // --- Points and blocks
    /// Lets the user pick a point with the object snap (e.g. "mid ", or empty).
    bool pick_point(std::string_view snap, double& x, double& y);
    /// Writes the block file into `block_folder`, has the host insert it at the user's point
    /// (or `point`, a text such as " 10,20") rotated by `angle`, explodes and purges it when
    /// asked, and deletes the file.
    InsertResult insert_dxf_block(std::string_view name, std::string_view entities, int angle,
                                  bool explode, std::string_view point);
    /// Folders where block files may go, best first; the first that qualifies is used.
    void set_block_folders(std::vector<std::filesystem::path> folders) {
        block_folders_ = std::move(folders);
    }

    /// An operation that talks to the host. The outermost one clears the abort flag when it
    /// starts and gives the user's clipboard text back when it ends, after the host is done
    /// with the clipboard. Callers that chain host operations may hold one themselves.
    class Operation {
      public:
        explicit Operation(HostLink& link);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

      private:
        HostLink& link_;
        bool outermost_;
    };

  private:
    friend class Operation;

    void match_top_window(WindowId window, std::vector<CapturedWindowRow>* rows,
                          std::vector<WindowId>& main_candidates,
                          std::vector<WindowId>& drawing_candidates);
    bool holds_idle_prompt(WindowId window);
    bool looks_like_host_frame(WindowId window);
    void match_child_window(WindowId window, std::vector<CapturedWindowRow>* rows);
    bool clipboard_call(bool (Desktop::*call)());
    bool abort_now();

    Desktop& desktop_;
    std::string target_version_ = "LT 2000";
    const VersionProfile* profile_;
    std::string idle_prompt_;

    WindowId host_main_window_ = 0;
    WindowId host_foreground_window_ = 0;
    WindowId host_text_window_ = 0;
    WindowId host_prompt_window_ = 0;
    WindowId host_command_edit_ = 0;
    bool main_window_found_ = false;
    bool host_captured_ = false;
    bool command_edit_found_ = false;
    bool text_window_found_ = false;

    std::uint32_t lt2014_command_delay_ms_ = 50;
    std::uint32_t lt2014_confirm_delay_ms_ = 250;
    std::atomic<bool> abort_requested_{false};
    std::string last_set_layer_;
    std::vector<std::filesystem::path> block_folders_;

    int operation_depth_ = 0;
    std::optional<std::string> saved_clipboard_;
};

/// The insertion angle of a direction button: "↓" 0, "↑" 180, "→" 90, anything else 270.
int angle_of_direction(std::string_view caption);

} // namespace tessaly
