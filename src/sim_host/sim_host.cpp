// The substitute host's windows and keyboard: each version shows its own titles, window
// classes and transport; typed text is cut into inputs and handed to the command line.
#include "sim_host/sim_host.h"

#include "platform/cp932.h"
#include "sim_host/command_interpreter.h"
#include "sim_host/object_pick.h"
#include "sim_host/wording.h"

#include <array>
#include <utility>

namespace tessaly::sim {

/// How one version shows itself.
struct HostProfile {
    std::string_view version;
    bool halfwidth_katakana;        // prompts print katakana in half-width forms
    bool takes_copy_data;           // WM_COPYDATA to the drawing window; else WM_PASTE to the edit
    std::string_view drawing_title; // followed by " - [drawing name]"
    std::string_view product;       // heads the text window's and the Today window's titles
    std::string_view prompt_class;
    std::string_view edit_class; // empty: the version has no command edit
    std::string_view view_class; // the drawing view: the same family of classes as the prompt
    bool command_line_in_text_window;
    bool pastes_cp932; // reads a paste in the CP932 text format; else in Unicode
};

namespace {

constexpr std::string_view marin = "Marin"; // the command edit's window text in every version

// Never more history than this: the host keeps a bounded scroll-back.
constexpr std::size_t history_limit = 10000;

const std::array<HostProfile, 5> profiles = {{
    {"LT 2000", true, true, "AutoCAD LT", "AutoCAD LT", "Afx:400000:8:10011:0:0", "",
     "Afx:400000:b:10011:6:0", false, false},
    {"2002", true, true, "AutoCAD 2002", "AutoCAD", "Afx:400000:8:10011:0:0", "",
     "Afx:400000:b:10011:6:0", false, false},
    {"LT 2006", false, false, "AutoCAD LT 2006", "AutoCAD LT",
     "Afx:00400000:8:00010011:00000000:00000000", "Afx:00400000:0:00010011:00000000:00000000",
     "Afx:00400000:b:00010011:00000006:00000000", false, true},
    {"2006", false, false, "AutoCAD 2006", "AutoCAD", "Afx:00400000:8:00010011:00000000:00000000",
     "Afx:00400000:0:00010011:00000000:00000000", "Afx:00400000:b:00010011:00000006:00000000",
     false, true},
    // On this version the command line lives in the text window.
    {"LT 2014", false, false, "Autodesk AutoCAD LT 2014", "AutoCAD LT",
     "Afx:0000000140000000:8:0000000000010003:0000000000000000:0000000000000000",
     "Afx:0000000140000000:0:0000000000010003:0000000000000000:0000000000000000",
     "Afx:0000000140000000:b:0000000000010011:0000000000000006:0000000000000000", true, false},
}};

// A version text this host does not know gets the oldest version.
const HostProfile* profile_of(std::string_view version) {
    for (const auto& p : profiles)
        if (p.version == version) return &p;
    return &profiles.front();
}

// Removes the last UTF-8 character of the text.
void erase_last_character(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) break;
    }
}

} // namespace

SimHost::SimHost(SimDesktop& desktop, HostOptions options)
    : desktop_(desktop), options_(std::move(options)), profile_(profile_of(options_.version)) {
    const Wording wording(profile_->halfwidth_katakana);
    idle_prompt_ = wording("コマンド: ");
    create_windows();
    interpreter_ = std::make_unique<CommandInterpreter>(*this, wording, standard_commands());
    variables_.edits_text_on_command_line =
        profile_->version == "LT 2006" || profile_->version == "2006";
}

SimHost::~SimHost() {
    close();
}

void SimHost::create_windows() {
    const Wording wording(profile_->halfwidth_katakana);
    const std::string product(profile_->product);
    const std::string& name = options_.drawing_name;
    if (options_.today_window)
        today_window_ =
            desktop_.create_window(0, "Afx:TodayWindow", product + " Today", true, this);
    drawing_window_ = desktop_.create_window(
        0, "Afx:DrawingFrame", std::string(profile_->drawing_title) + " - [" + name + "]", true,
        this);
    if (options_.text_window)
        text_window_ = desktop_.create_window(
            0, "Afx:TextWindow", product + wording(" テキスト ウィンドウ - ") + name, true, this);

    // Ordinary children first, as the real frame lists its toolbar and drawing area first.
    desktop_.create_window(drawing_window_, "ToolbarWindow32", "標準", true, nullptr);
    const WindowId mdi = desktop_.create_window(drawing_window_, "MDIClient", "", true, nullptr);
    desktop_.create_window(mdi, std::string(profile_->view_class), name, true, nullptr);

    WindowId command_line = drawing_window_;
    if (profile_->command_line_in_text_window) {
        // Without its text window the command line floats in an untitled window of its own,
        // which nothing searching by title finds.
        if (!text_window_)
            floating_command_line_ =
                desktop_.create_window(0, "Afx:CommandLinePalette", "", true, this);
        command_line = text_window_ ? text_window_ : floating_command_line_;
    }
    prompt_window_ =
        desktop_.create_window(command_line, std::string(profile_->prompt_class), "", true, this);
    if (!profile_->edit_class.empty() && options_.command_edit)
        command_edit_ = desktop_.create_window(command_line, std::string(profile_->edit_class),
                                               std::string(marin), true, this);
    desktop_.create_window(drawing_window_, "msctls_statusbar32", "", true, nullptr);
}

void SimHost::close() {
    if (closed_) return;
    closed_ = true;
    for (WindowId w : {today_window_, drawing_window_, text_window_, floating_command_line_})
        if (w) desktop_.destroy_window(w);
}

void SimHost::switch_version(const std::string& version) {
    if (closed_) return;
    typed_.clear();
    for (WindowId w : {today_window_, drawing_window_, text_window_, floating_command_line_})
        if (w) desktop_.destroy_window(w);
    today_window_ = drawing_window_ = text_window_ = prompt_window_ = command_edit_ = 0;
    floating_command_line_ = 0;
    profile_ = profile_of(version);
    options_.version = std::string(profile_->version);
    const Wording wording(profile_->halfwidth_katakana);
    idle_prompt_ = wording("コマンド: ");
    create_windows();
    interpreter_->restart(wording);
    refresh_prompt_window();
}

bool SimHost::waiting_for_selection() const {
    return interpreter_->waiting_for_selection();
}

void SimHost::pick_object(Point at, double tolerance) {
    if (!waiting_for_selection()) return;
    typed_.clear();
    interpreter_->pick_object(at, tolerance);
    refresh_prompt_window();
}

std::string SimHost::prompt() const {
    return prompt_ + typed_;
}

void SimHost::set_prompt(std::string prompt) {
    prompt_ = std::move(prompt);
    refresh_prompt_window();
}

void SimHost::refresh_prompt_window() {
    ++console_revision_;
    if (!closed_ && prompt_window_) desktop_.set_text(prompt_window_, prompt());
}

void SimHost::add_history_line(std::string line) {
    history_.push_back(std::move(line));
    ++console_revision_;
    if (history_.size() > history_limit + history_limit / 10)
        history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(
                                                                history_.size() - history_limit));
}

// --- the keyboard

void SimHost::type(std::string_view utf8) {
    type_input(utf8, true);
}

void SimHost::type_input(std::string_view utf8, bool may_repeat) {
    typed_log_.emplace_back(utf8);
    // Text that arrives in one piece is a script: the Enters after its first input end
    // prompts and never repeat a command. A person's Enter key comes alone.
    bool first_input = may_repeat;
    bool after_cr = false;
    for (const char c : utf8) {
        const bool cr_lf = after_cr && c == '\n'; // CR LF is one Enter
        after_cr = c == '\r';
        if (cr_lf) continue;
        if (c == '\x1b') {
            if (options_.ignores_escape) continue;
            typed_.clear();
            interpreter_->cancel();
        } else if (c == '\r' || c == '\n' || (c == ' ' && !interpreter_->takes_whole_text())) {
            const std::string input = std::exchange(typed_, std::string());
            interpreter_->submit(input, std::exchange(first_input, false));
        } else if (c == '\b') {
            erase_last_character(typed_);
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            typed_ += c; // other control characters type nothing
        }
    }
    refresh_prompt_window();
}

void SimHost::on_copy_data(WindowId window, std::uint32_t id, std::string_view bytes) {
    if (!profile_->takes_copy_data || window != drawing_window_ || id != 1) return;
    bytes = bytes.substr(0, bytes.find('\0'));
    const auto text = cp932::to_utf8(bytes);
    if (!text) {
        interpreter_->notice(Wording(profile_->halfwidth_katakana)(
            "受け取った文字列は CP932 ではないので無視しました。"));
        return;
    }
    type_input(*text, false);
}

// What another program sends is never taken as a person's Enter: an empty input it ends
// with, or sends alone, does not repeat the last command.
void SimHost::on_paste(WindowId window) {
    if (profile_->takes_copy_data || window != command_edit_) return;
    if (!profile_->pastes_cp932) {
        if (const auto text = desktop_.clipboard_text()) type_input(*text, false);
        return;
    }
    // These versions read the CP932 text format, which the system makes from Unicode text
    // with "?" for what CP932 lacks.
    const auto bytes = desktop_.clipboard_cp932_text();
    if (!bytes) return;
    if (const auto text = cp932::to_utf8(*bytes)) type_input(*text, false);
}

void SimHost::add_command(std::string_view name, CommandFactory make) {
    interpreter_->add_command(name, std::move(make));
}

// --- point picking

void SimHost::request_point() {
    const std::uint64_t request = ++point_request_;
    std::weak_ptr<bool> alive = alive_;
    desktop_.post_task([this, alive, request] {
        if (!alive.expired() && request == point_request_) answer_point_request();
    });
}

void SimHost::answer_point_request() {
    if (!waiting_for_point()) return;
    if (!script_.empty()) {
        const PickAnswer answer = script_.front();
        script_.pop_front();
        if (answer.point)
            pick(*answer.point);
        else
            cancel_pick();
    } else if (options_.cancel_when_script_empty) {
        cancel_pick();
    }
}

void SimHost::queue_pick(Point point) {
    script_.push_back({point});
    if (waiting_for_point()) request_point();
}

void SimHost::queue_cancel() {
    script_.push_back({std::nullopt});
    if (waiting_for_point()) request_point();
}

bool SimHost::waiting_for_point() const {
    return interpreter_->waiting_for_point();
}

std::optional<SnapKind> SimHost::pending_snap() const {
    return interpreter_->pending_snap();
}

void SimHost::pick(Point point) {
    if (!waiting_for_point()) return;
    typed_.clear();
    interpreter_->pick(point);
    refresh_prompt_window();
}

void SimHost::cancel_pick() {
    if (!waiting_for_point()) return;
    typed_.clear();
    interpreter_->cancel();
    refresh_prompt_window();
}

// --- object selection

void SimHost::request_selection() {
    const std::uint64_t request = ++selection_request_;
    std::weak_ptr<bool> alive = alive_;
    desktop_.post_task([this, alive, request] {
        if (alive.expired() || request != selection_request_ || !waiting_for_selection()) return;
        if (!selection_script_.empty()) {
            const auto answer = std::move(selection_script_.front());
            selection_script_.pop_front();
            if (!answer) return cancel_selection();
            select_objects(*answer);
            typed_.clear();
            interpreter_->submit(""); // Enter ends the selection
            refresh_prompt_window();
        } else if (options_.cancel_when_script_empty) {
            cancel_selection();
        }
    });
}

void SimHost::show_text_window() {
    if (!closed_ && text_window_) desktop_.restore(text_window_);
}

void SimHost::cancel_selection() {
    if (!waiting_for_selection()) return;
    typed_.clear();
    interpreter_->cancel();
    refresh_prompt_window();
}

void SimHost::queue_selection(std::vector<std::size_t> objects) {
    selection_script_.push_back(std::move(objects));
    if (waiting_for_selection()) request_selection();
}

void SimHost::queue_selection_cancel() {
    selection_script_.push_back(std::nullopt);
    if (waiting_for_selection()) request_selection();
}

void SimHost::select_objects(std::vector<std::size_t> objects) {
    if (!waiting_for_selection()) return;
    typed_.clear();
    interpreter_->select_objects(std::move(objects));
    refresh_prompt_window();
}

std::optional<std::size_t> SimHost::object_at(Point point, double tolerance) const {
    std::optional<std::size_t> best;
    double best_distance = tolerance;
    const auto& entities = drawing_.entities();
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const double d = distance_to_entity(drawing_, entities[i], point);
        if (d <= best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

} // namespace tessaly::sim
