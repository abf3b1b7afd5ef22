// The substitute host's command line: commands are small objects that ask for inputs through
// prompts of a kind (word, point, whole text, selection) and go on in the step given with
// each prompt. The interpreter keeps the history the way the host prints it.
#pragma once

#include "platform/sim_desktop.h"
#include "sim_host/drawing.h"
#include "sim_host/object_snap.h"
#include "sim_host/wording.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::sim {

class SimHost;
struct SystemVariables;

/// What a prompt takes; it also decides which keys end an input.
enum class InputKind {
    word,       ///< a space or "\r" ends it
    point,      ///< a word, typed coordinates or a pick; object snap keywords apply
    whole_text, ///< only "\r" ends it: spaces are part of the answer
    selection,  ///< objects, one selection word at a time; an empty answer ends the set
};

/// The answer at a point prompt: a point (picked or typed, object snap applied), else the word
/// typed ("" for Enter alone), which a command may take as a keyword.
struct PointAnswer {
    std::optional<Point> point;
    std::string word;
};

using WordStep = std::function<void(const std::string&)>;
using PointStep = std::function<void(const PointAnswer&)>;
/// Indices into the drawing's entities, in the order they were selected.
using SelectionStep = std::function<void(const std::vector<std::size_t>&)>;

/// What a running command may do. Every step of a command ends by asking again (ask_*), by
/// finish() or by fail().
class CommandContext {
  public:
    virtual ~CommandContext() = default;

    virtual Drawing& drawing() = 0;
    virtual SystemVariables& variables() = 0;
    virtual SimDesktop& desktop() = 0;
    virtual const std::vector<std::string>& history() const = 0;
    /// The version's wording: pass every fixed text through it, never data.
    virtual const Wording& wording() const = 0;

    /// A message on a line of its own.
    virtual void print(std::string line) = 0;
    /// Opens the host's text window, as listings do.
    virtual void show_text_window() {}
    /// Ends the line being written (the echo of the command so far) into the history.
    virtual void end_line() = 0;

    virtual void ask_word(std::string prompt, WordStep then) = 0;
    virtual void ask_text(std::string prompt, WordStep then) = 0;
    virtual void ask_point(std::string prompt, PointStep then) = 0;
    /// Asks "オブジェクトを選択: " until an empty answer.
    virtual void ask_selection(SelectionStep then) = 0;

    /// The names of the commands this host knows, in alphabetical order.
    virtual std::vector<std::string> command_names() const { return {}; }
    /// Puts the drawing back as it was before the last command that changed its entities;
    /// false when there is nothing to undo.
    virtual bool undo() { return false; }

    /// The command is done; the idle prompt comes back.
    virtual void finish() = 0;
    /// The command cannot go on: the message, the cancel line, the idle prompt. Text typed
    /// ahead is read on as further input, from the idle prompt.
    virtual void fail(std::string message) = 0;
};

/// One host command. It is created when its name is typed and dropped when it ends.
class Command {
  public:
    virtual ~Command() = default;
    /// Starts the command: it prints, asks through `ctx` (which outlives it) or finishes.
    virtual void start(CommandContext& ctx) = 0;
    /// False for a command that is not itself undone by "u" (undoing, listing help).
    virtual bool undoable() const { return true; }
};

using CommandFactory = std::function<std::unique_ptr<Command>()>;

/// The commands the host knows, by name. A name typed with a leading "_" or "." (the
/// language-neutral and built-in forms) finds the same command; case does not matter.
class CommandTable {
  public:
    /// Adds or replaces a command; `name` is its typed name ("-layer", "id").
    void add(std::string_view name, CommandFactory make);
    /// The command for a typed name, or nothing.
    std::unique_ptr<Command> make(std::string_view typed) const;
    /// The names of every command, in upper case and alphabetical order.
    std::vector<std::string> names() const;

  private:
    std::map<std::string, CommandFactory> commands_; // keys in upper case
};

/// Every command of this host.
CommandTable standard_commands();

class CommandInterpreter final : private CommandContext {
  public:
    CommandInterpreter(SimHost& host, Wording wording, CommandTable table);
    ~CommandInterpreter() override;
    CommandInterpreter(const CommandInterpreter&) = delete;
    CommandInterpreter& operator=(const CommandInterpreter&) = delete;

    /// One finished input: at the idle prompt a command name, else the answer to the prompt.
    /// An empty input at the idle prompt repeats the last command when `may_repeat`.
    void submit(const std::string& input, bool may_repeat = true);
    /// Esc: the running command ends with the cancel line; the idle prompt comes back.
    void cancel();
    /// A point picked on screen; ignored unless a point prompt waits.
    void pick(Point point);
    /// A message printed between the lines, whatever runs (for example a garbled message).
    void notice(std::string line);
    /// Adds or replaces a command.
    void add_command(std::string_view name, CommandFactory make) {
        table_.add(name, std::move(make));
    }

    /// Starts afresh with another version's wording, as on a newly started host: a running
    /// command is cancelled, the idle prompt shows; the table, the last command and the undo
    /// steps stay.
    void restart(Wording wording);
    /// A click at a selection prompt: the entity nearest to `at` within `tolerance`.
    void pick_object(Point at, double tolerance);

    bool running() const { return current_ != nullptr; }
    bool takes_whole_text() const;
    bool waiting_for_selection() const;
    /// Objects picked at the selection prompt, as one pick; ignored unless it waits.
    void select_objects(std::vector<std::size_t> found);
    bool waiting_for_point() const;
    /// The object snap typed for the point being asked, if any.
    std::optional<SnapKind> pending_snap() const;

  private:
    struct Pending {
        InputKind kind = InputKind::word;
        std::string prompt;
        WordStep word_step;
        PointStep point_step;
        SelectionStep selection_step;
        std::optional<SnapKind> snap;      // point: the snap typed for the next point
        std::vector<std::size_t> selected; // selection: the set so far
    };

    // CommandContext
    Drawing& drawing() override;
    SystemVariables& variables() override;
    SimDesktop& desktop() override;
    const std::vector<std::string>& history() const override;
    const Wording& wording() const override { return wording_; }
    void print(std::string line) override;
    void show_text_window() override;
    void end_line() override;
    void ask_word(std::string prompt, WordStep then) override;
    void ask_text(std::string prompt, WordStep then) override;
    void ask_point(std::string prompt, PointStep then) override;
    void ask_selection(SelectionStep then) override;
    void finish() override;
    void fail(std::string message) override;
    std::vector<std::string> command_names() const override { return table_.names(); }
    bool undo() override;

    void start_command(const std::string& input, bool may_repeat);
    /// After a command ended: its undo step is kept when it changed the drawing's entities.
    void keep_undo_step();
    void show(const std::string& prompt);
    void become_idle();
    void settle();
    void answer_word(const std::string& input);
    void answer_point(const std::string& input);
    void give_point(Point point);
    void reask_point();
    void answer_selection(const std::string& input);
    void select(std::vector<std::size_t> found);

    SimHost& host_;
    Wording wording_;
    CommandTable table_;
    std::unique_ptr<Command> current_;
    std::optional<Pending> pending_;
    std::vector<std::size_t> previous_selection_;
    std::string open_line_;    // the history line being written
    bool echo_open_ = false;   // the open line is the command's echo, no prompt joined yet
    bool finishing_ = false;   // the running command asked to end
    std::string last_command_; // what Enter at the idle prompt repeats
    // Undo: the drawing before the running command, and before each earlier command that
    // changed the entities (newest last, a bounded number).
    std::optional<Drawing> before_command_;
    std::vector<Drawing> undo_steps_;
};

} // namespace tessaly::sim
