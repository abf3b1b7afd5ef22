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

/// The message of a request that ended because the host did not take typed text in time.
inline constexpr std::string_view host_not_answering_message =
    "ＡｕｔｏＣＡＤが応答しないので、中止しました。";

/// The message of a point pick whose point prompt could not be read, naming the prompt.
std::string unreadable_point_prompt_message(std::string_view prompt);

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
    /// True when the last capture succeeded and the windows it found are still there: a host
    /// closed (or closed and started again) since needs a new capture.
    bool captured_windows_exist();

    // --- Delays of the LT 2014 transport, 0..5000 ms; a value outside takes the default
    // (50 for the command delay, 250 for the confirmation delay)
    void set_lt2014_delays(long long command_delay_ms, long long confirm_delay_ms);
    std::uint32_t lt2014_command_delay_ms() const { return lt2014_command_delay_ms_; }
    std::uint32_t lt2014_confirm_delay_ms() const { return lt2014_confirm_delay_ms_; }

    // --- Abort: raised by the palette (Esc, closing) or by the host's windows vanishing
    /// Safe to call from any thread.
    void request_abort() { abort_requested_ = true; }
    bool abort_requested() const { return abort_requested_; }
    void clear_abort() { abort_requested_ = false; }
    /// True when the host did not take typed text in time during the latest operation: the
    /// request was aborted, and the command text was left on the clipboard, since the host
    /// may still take it later. Cleared when the next outermost operation starts.
    bool host_did_not_answer() const { return host_did_not_answer_; }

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
    /// The host's whole command history; nothing when it could not be had. Only a history
    /// the host wrote onto the clipboard after our own last write (the clear, the pasted
    /// "copyhist ") counts: what else the clipboard holds is not the host's answer.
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
    /// Why the last pick_point gave no point: empty after a cancel (or an abort), else a
    /// message naming the point prompt that could not be read, which a generator returns as
    /// its refusal (the request shows it as a critical message).
    const std::string& pick_error() const { return pick_error_; }
    /// The refusal insert_dxf_block would give without asking the host (name, point, folder,
    /// path, characters); empty when the block can go to the host. Writes nothing but a probe
    /// of the folder, types nothing.
    std::string check_block(std::string_view name, std::string_view entities,
                            std::string_view point);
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
    /// starts; when it ends after an abort it first cancels the host's running command with
    /// Esc (at most 20 times), so that the palette comes back with the host idle; then it
    /// gives the user's clipboard text back, after the host is done with the clipboard (not
    /// when a paste the host did not take in time may still be taken). Callers that chain
    /// host operations may hold one themselves.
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
                          std::vector<WindowId>& candidates,
                          std::vector<WindowId>& drawing_windows);
    bool is_prompt_window(const std::string& class_name, const std::string& text) const;
    bool holds_prompt(WindowId parent);
    bool holds_host_class(WindowId parent);
    void match_child_window(WindowId window, std::vector<CapturedWindowRow>* rows);
    bool clipboard_call(bool (Desktop::*call)());
    bool abort_now();
    void host_not_answering(bool pasted);
    bool host_wrote_clipboard();
    void end_running_command();
    void pause_ms(std::uint32_t ms);
    struct PreparedBlock;
    std::string prepare_block(std::string_view name, std::string_view entities,
                              std::string_view point, PreparedBlock* prepared);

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
    std::uint32_t our_clipboard_sequence_ = 0; // the clipboard's number after our last write
    bool host_did_not_answer_ = false;
    bool keep_clipboard_ = false; // a paste may still be taken: our text must stay
    std::string pick_error_;
};

/// The insertion angle of a direction button: "↓" 0, "↑" 180, "→" 90, anything else 270.
int angle_of_direction(std::string_view caption);

} // namespace tessaly
