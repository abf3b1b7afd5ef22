// The substitute CAD host: a Japanese 2D CAD program of one of the five target versions,
// living on a SimDesktop with its windows, prompt, command line, history and drawing.
// Other programs reach it only through the desktop, as they reach the real host.
#pragma once

#include "platform/sim_desktop.h"
#include "sim_host/command_interpreter.h"
#include "sim_host/drawing.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::sim {

/// What the host needs to show its windows the way one version does.
struct HostOptions {
    std::string version = "LT 2000"; // "LT 2000", "LT 2006", "LT 2014", "2002" or "2006"
    bool today_window = true;        // the "Today" decoy window some versions open
    bool command_edit = true;        // LT 2006/2006/LT 2014: the edit with the text "Marin"
    bool text_window = true;
    std::string drawing_name = "Drawing1.dwg";
    /// With no scripted answer left, a point prompt is cancelled (tests) rather than left
    /// waiting for a person's click (the interactive window).
    bool cancel_when_script_empty = true;
    /// A host too busy to take the escape key (tests of the palette's bounded escapes).
    bool ignores_escape = false;
};

/// One scripted answer to a point prompt: a point (object snaps apply to it) or a cancel.
struct PickAnswer {
    std::optional<Point> point; // nothing: the user pressed Esc
};

/// The host's system variables that its commands read and set.
struct SystemVariables {
    Point lastpoint; // LASTPOINT: the last point identified or entered
    int filedia = 1; // FILEDIA: 1 shows file dialogs, 0 asks on the command line
    int qaflags = 0; // QAFLAGS: set bits make listings run on without pausing per screen
    std::string textstyle = "Standard"; // TEXTSTYLE: the style new texts take
    double textsize = 2.5;              // TEXTSIZE: the height a text command offers
    /// LT 2006 and 2006 edit a text on the command line; the others in a dialog.
    bool edits_text_on_command_line = false;
    /// Grows with each "zoom e" (or "zoom a"): the view shows the whole drawing when it sees
    /// it change.
    std::uint64_t zoom_extents_requests = 0;
};

struct HostProfile;

class SimHost final : public SimWindowProc {
  public:
    SimHost(SimDesktop& desktop, HostOptions options);
    ~SimHost() override;
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    const HostOptions& options() const { return options_; }
    /// The idle prompt of this version: "ｺﾏﾝﾄﾞ: " or "コマンド: ".
    const std::string& idle_prompt() const { return idle_prompt_; }

    WindowId drawing_window() const { return drawing_window_; }
    WindowId text_window() const { return text_window_; }
    WindowId prompt_window() const { return prompt_window_; }
    WindowId command_edit() const { return command_edit_; }
    WindowId today_window() const { return today_window_; }

    /// The prompt line as the prompt window shows it.
    std::string prompt() const;
    /// Every history line, oldest first; the line being typed is not part of it.
    const std::vector<std::string>& history() const { return history_; }
    /// The input being typed after the prompt, the tail of prompt().
    const std::string& typed() const { return typed_; }
    /// Grows whenever the prompt line or the history changes, so a view can tell when to
    /// show them again (the drawing has its own revision).
    std::uint64_t console_revision() const { return console_revision_; }

    Drawing& drawing() { return drawing_; }
    const Drawing& drawing() const { return drawing_; }
    SystemVariables& variables() { return variables_; }
    const SystemVariables& variables() const { return variables_; }
    /// True once close() ran.
    bool closed() const { return closed_; }

    /// Text typed on the command line, as a person or a palette would type it: a space or
    /// "\r" ends an input (except where a prompt takes whole text), "\x1b" cancels. An empty
    /// first input at the idle prompt repeats the last command, as a person's Enter does.
    void type(std::string_view utf8);
    /// Every text typed into the host, as it arrived (tests read what the palette sent).
    const std::vector<std::string>& typed_log() const { return typed_log_; }

    /// Point picking. Scripted answers are used in order when a point prompt shows.
    void queue_pick(Point point);
    void queue_cancel();
    /// Object selection. Scripted answers are used in order when a selection prompt shows:
    /// the objects (indices into the drawing's entities, in picking order), then Enter.
    void queue_selection(std::vector<std::size_t> objects);
    /// A scripted Esc at the selection prompt.
    void queue_selection_cancel();
    /// Opens the text window (a listing shows its lines there).
    void show_text_window();
    /// Esc at the selection prompt (a person's or the script's).
    void cancel_selection();
    /// True while a selection prompt waits for objects.
    bool waiting_for_selection() const;
    /// A person's pick at the selection prompt: adds the objects as one pick does.
    void select_objects(std::vector<std::size_t> objects);
    /// The object nearest to the point within `tolerance` (drawing units), as a pick finds it.
    std::optional<std::size_t> object_at(Point point, double tolerance) const;
    /// Asks the script (at the next pump) or a person for objects.
    void request_selection();

    /// True while a point prompt waits for a pick.
    bool waiting_for_point() const;
    /// The object snap typed for the point being asked, which a pick will be moved by.
    std::optional<SnapKind> pending_snap() const;
    /// A person's click or Esc at the point prompt (the interactive window).
    void pick(Point point);
    void cancel_pick();

    /// Adds or replaces a command of the command line (the later commands, and tests).
    void add_command(std::string_view name, CommandFactory make);

    /// The windows disappear as when the host program is closed.
    void close();

    /// Becomes the host of another version, as if that version were started on the same
    /// drawing: new windows with that version's titles, classes and transport, its prompts and
    /// wording. The drawing, the history and the system variables stay; a running command is
    /// cancelled. An unknown version text gives the oldest version. Nothing on a closed host.
    void switch_version(const std::string& version);

    // SimWindowProc
    void on_copy_data(WindowId window, std::uint32_t id, std::string_view bytes) override;
    void on_paste(WindowId window) override;

    // For the command interpreter.
    SimDesktop& desktop() { return desktop_; }
    void set_prompt(std::string prompt);
    void add_history_line(std::string line);
    void request_point(); // asks the script (at the next pump) or a person for a point

    /// A person's click at a selection prompt: selects the entity nearest to `at` within
    /// `tolerance` drawing units, or says nothing was found.
    void pick_object(Point at, double tolerance);

  private:
    void create_windows();
    /// type(), with `may_repeat` false for text sent by other programs.
    void type_input(std::string_view utf8, bool may_repeat);
    void answer_point_request();
    void refresh_prompt_window();

    SimDesktop& desktop_;
    HostOptions options_;
    const HostProfile* profile_;
    std::string idle_prompt_;
    WindowId drawing_window_ = 0;
    WindowId text_window_ = 0;
    WindowId prompt_window_ = 0;
    WindowId command_edit_ = 0;
    WindowId today_window_ = 0;
    WindowId floating_command_line_ = 0;

    std::string prompt_;
    std::string typed_; // the input being typed after the prompt
    std::vector<std::string> history_;
    std::uint64_t console_revision_ = 0;
    Drawing drawing_;
    SystemVariables variables_;
    std::deque<PickAnswer> script_;
    std::uint64_t point_request_ = 0; // which point request a posted answer belongs to
    std::deque<std::optional<std::vector<std::size_t>>> selection_script_; // nothing: Esc
    std::vector<std::string> typed_log_;
    std::uint64_t selection_request_ = 0;
    bool closed_ = false;
    // Tasks posted to the desktop may run after the host is gone; they hold this weakly.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<CommandInterpreter> interpreter_;
};

} // namespace tessaly::sim
