// The command line: inputs go to the running command's pending prompt, or start a command at
// the idle prompt. The history is written like a console: the open line collects the echo of
// what was typed; a command's first prompt joins the echo line, later prompts and messages
// start lines of their own.
#include "sim_host/command_interpreter.h"

#include "sim_host/commands.h"
#include "sim_host/sim_host.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <utility>

namespace tessaly::sim {

void CommandTable::add(std::string_view name, CommandFactory make) {
    commands_[upper_ascii(name)] = std::move(make);
}

std::unique_ptr<Command> CommandTable::make(std::string_view typed) const {
    // "_.line", "._line", "_line" and ".line" all name "line".
    for (int i = 0; i < 2 && !typed.empty() && (typed.front() == '_' || typed.front() == '.'); ++i)
        typed.remove_prefix(1);
    const auto it = commands_.find(upper_ascii(typed));
    return it == commands_.end() ? nullptr : it->second();
}

std::vector<std::string> CommandTable::names() const {
    std::vector<std::string> names;
    for (const auto& [name, make] : commands_)
        names.push_back(name);
    return names;
}

CommandTable standard_commands() {
    CommandTable table;
    add_system_commands(table);
    add_layer_commands(table);
    add_point_commands(table);
    add_block_commands(table);
    add_draw_commands(table);
    add_text_tool_commands(table);
    add_basic_commands(table);
    return table;
}

// ---------------------------------------------------------------------------------------------

CommandInterpreter::CommandInterpreter(SimHost& host, Wording wording, CommandTable table)
    : host_(host), wording_(wording), table_(std::move(table)) {
    become_idle();
}

CommandInterpreter::~CommandInterpreter() = default;

Drawing& CommandInterpreter::drawing() {
    return host_.drawing();
}
SystemVariables& CommandInterpreter::variables() {
    return host_.variables();
}
SimDesktop& CommandInterpreter::desktop() {
    return host_.desktop();
}
const std::vector<std::string>& CommandInterpreter::history() const {
    return host_.history();
}

bool CommandInterpreter::takes_whole_text() const {
    return pending_ && pending_->kind == InputKind::whole_text;
}

bool CommandInterpreter::waiting_for_selection() const {
    return current_ && pending_ && pending_->kind == InputKind::selection;
}

void CommandInterpreter::select_objects(std::vector<std::size_t> found) {
    if (!waiting_for_selection()) return;
    select(std::move(found));
    show(pending_->prompt);
}

bool CommandInterpreter::waiting_for_point() const {
    return current_ && pending_ && pending_->kind == InputKind::point;
}

std::optional<SnapKind> CommandInterpreter::pending_snap() const {
    return waiting_for_point() ? pending_->snap : std::nullopt;
}

void CommandInterpreter::restart(Wording wording) {
    if (current_) {
        cancel();
    } else {
        open_line_.clear(); // the old idle prompt is not a line of the history
    }
    wording_ = wording;
    become_idle();
}

// --- the history as a console

void CommandInterpreter::end_line() {
    if (!open_line_.empty()) host_.add_history_line(std::move(open_line_));
    open_line_.clear();
    echo_open_ = false;
}

void CommandInterpreter::print(std::string line) {
    end_line();
    host_.add_history_line(std::move(line));
}

void CommandInterpreter::show_text_window() {
    host_.show_text_window();
}

void CommandInterpreter::notice(std::string line) {
    host_.add_history_line(std::move(line));
}

void CommandInterpreter::show(const std::string& prompt) {
    if (echo_open_) {
        open_line_ += ' ';
        open_line_ += prompt;
        echo_open_ = false;
    } else {
        end_line();
        open_line_ = prompt;
    }
    host_.set_prompt(prompt);
}

void CommandInterpreter::become_idle() {
    end_line();
    pending_.reset();
    open_line_ = host_.idle_prompt();
    host_.set_prompt(host_.idle_prompt());
}

// After a command ran (its start or one of its steps): drop it when it ended. A command that
// neither asked nor ended would leave the host deaf; it is ended too.
void CommandInterpreter::settle() {
    assert((finishing_ || pending_) && "a command step must ask again or end");
    if (finishing_ || !pending_) {
        finishing_ = false;
        current_.reset();
        keep_undo_step();
        become_idle();
    }
}

// A person's "u" takes back what one command drew; the palette's requests are several
// commands each, and each is a step, as on the host.
// Each step is a whole copy of the drawing: a few are enough for a person's tries.
constexpr std::size_t undo_limit = 20;

void CommandInterpreter::keep_undo_step() {
    if (!before_command_) return;
    Drawing before = std::move(*before_command_);
    before_command_.reset();
    if (before.entities() == host_.drawing().entities()) return;
    undo_steps_.push_back(std::move(before));
    if (undo_steps_.size() > undo_limit) undo_steps_.erase(undo_steps_.begin());
}

bool CommandInterpreter::undo() {
    if (undo_steps_.empty()) return false;
    host_.drawing().restore(std::move(undo_steps_.back()));
    undo_steps_.pop_back();
    return true;
}

// --- inputs

void CommandInterpreter::submit(const std::string& input, bool may_repeat) {
    if (!current_) {
        start_command(input, may_repeat);
        return;
    }
    if (!pending_) return;
    open_line_ += input;
    switch (pending_->kind) {
        case InputKind::word:
        case InputKind::whole_text:
            answer_word(input);
            break;
        case InputKind::point:
            answer_point(input);
            break;
        case InputKind::selection:
            answer_selection(input);
            break;
    }
}

void CommandInterpreter::start_command(const std::string& typed, bool may_repeat) {
    // Enter (or a space) at the idle prompt repeats the last command, as on the host.
    const std::string input = typed.empty() && may_repeat ? last_command_ : typed;
    if (input.empty()) return;
    open_line_ += input;
    echo_open_ = true;
    current_ = table_.make(input);
    if (!current_) {
        print(wording_.fill("\"{}\" は不明なコマンドです。", {input}));
        become_idle();
        return;
    }
    last_command_ = input;
    before_command_.reset();
    if (current_->undoable()) before_command_ = host_.drawing();
    current_->start(*this);
    settle();
}

void CommandInterpreter::cancel() {
    if (!current_) open_line_ = host_.idle_prompt(); // what was typed is dropped
    open_line_ += wording_("*キャンセル*");
    end_line();
    current_.reset();
    finishing_ = false;
    keep_undo_step(); // what the command drew before the cancel stays, and can be undone
    become_idle();
}

void CommandInterpreter::answer_word(const std::string& input) {
    WordStep step = std::move(pending_->word_step);
    pending_.reset();
    step(input);
    settle();
}

void CommandInterpreter::answer_point(const std::string& input) {
    if (const auto snap = snap_from_keyword(input)) {
        pending_->snap = snap;
        show(wording_.fill("{}を指定: ", {snap_feature_name(*snap)}));
        host_.request_point();
        return;
    }
    if (const auto point = parse_point(input, host_.variables().lastpoint)) {
        give_point(*point);
        return;
    }
    if (pending_->snap) {
        // An object snap needs a point; anything else drops the snap.
        print(wording_("無効な点です。"));
        reask_point();
        return;
    }
    PointStep step = std::move(pending_->point_step);
    pending_.reset();
    step(PointAnswer{std::nullopt, input});
    settle();
}

void CommandInterpreter::pick(Point point) {
    if (waiting_for_point()) give_point(point); // a pick types nothing on the line
}

void CommandInterpreter::give_point(Point point) {
    if (const auto snap = pending_->snap) {
        const auto snapped = find_snap(host_.drawing(), *snap, point);
        if (!snapped) {
            print(wording_.fill("{}が見つかりません。", {snap_feature_name(*snap)}));
            reask_point();
            return;
        }
        point = *snapped;
    }
    host_.variables().lastpoint = point; // every point given becomes the last point
    PointStep step = std::move(pending_->point_step);
    pending_.reset();
    step(PointAnswer{point, {}});
    settle();
}

void CommandInterpreter::reask_point() {
    std::string prompt = std::move(pending_->prompt);
    PointStep step = std::move(pending_->point_step);
    pending_.reset();
    ask_point(std::move(prompt), std::move(step));
}

void CommandInterpreter::answer_selection(const std::string& input) {
    if (input.empty()) {
        SelectionStep step = std::move(pending_->selection_step);
        previous_selection_ = std::move(pending_->selected);
        pending_.reset();
        step(previous_selection_);
        settle();
        return;
    }
    const std::size_t count = host_.drawing().entities().size();
    if (is_keyword(input, {"L", "LAST", "_L", "_LAST"})) {
        select(count == 0 ? std::vector<std::size_t>{} : std::vector<std::size_t>{count - 1});
    } else if (is_keyword(input, {"ALL", "_ALL"})) {
        std::vector<std::size_t> all(count);
        std::iota(all.begin(), all.end(), std::size_t{0});
        select(std::move(all));
    } else if (is_keyword(input, {"P", "PREVIOUS", "_P", "_PREVIOUS"})) {
        std::vector<std::size_t> previous;
        for (std::size_t i : previous_selection_)
            if (i < count) previous.push_back(i);
        select(std::move(previous));
    } else {
        print(wording_("*無効な選択です*"));
        print(wording_("最後(L)/すべて(ALL)/前回(P) のいずれかを入力してください。"));
    }
    show(pending_->prompt);
}

void CommandInterpreter::pick_object(Point at, double tolerance) {
    if (!waiting_for_selection()) return;
    if (const auto found = nearest_entity(host_.drawing(), at, tolerance))
        select({*found});
    else
        print(wording_("オブジェクトが見つかりません。"));
    show(pending_->prompt);
}

void CommandInterpreter::select(std::vector<std::size_t> found) {
    std::vector<std::size_t>& selected = pending_->selected;
    std::size_t repeated = 0;
    for (std::size_t i : found) {
        if (std::find(selected.begin(), selected.end(), i) != selected.end())
            ++repeated;
        else
            selected.push_back(i);
    }
    const std::string n = std::to_string(found.size());
    if (repeated == 0)
        print(wording_.fill("{} 個を検出", {n}));
    else
        print(wording_.fill("{} 個を検出 ({} 個は重複)", {n, std::to_string(repeated)}));
}

// --- prompts

void CommandInterpreter::ask_word(std::string prompt, WordStep then) {
    pending_ = Pending{InputKind::word, std::move(prompt), std::move(then), {}, {}, {}, {}};
    show(pending_->prompt);
}

void CommandInterpreter::ask_text(std::string prompt, WordStep then) {
    pending_ = Pending{InputKind::whole_text, std::move(prompt), std::move(then), {}, {}, {}, {}};
    show(pending_->prompt);
}

void CommandInterpreter::ask_point(std::string prompt, PointStep then) {
    pending_ = Pending{InputKind::point, std::move(prompt), {}, std::move(then), {}, {}, {}};
    show(pending_->prompt);
    host_.request_point();
}

void CommandInterpreter::ask_selection(SelectionStep then) {
    pending_ = Pending{
        InputKind::selection, wording_("オブジェクトを選択: "), {}, {}, std::move(then), {}, {}};
    show(pending_->prompt);
    host_.request_selection();
}

void CommandInterpreter::finish() {
    pending_.reset();
    finishing_ = true;
}

void CommandInterpreter::fail(std::string message) {
    print(std::move(message));
    open_line_ = wording_("*キャンセル*");
    end_line();
    pending_.reset();
    finishing_ = true;
}

} // namespace tessaly::sim
