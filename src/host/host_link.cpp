// Capture, transport, prompt waits and the small host dialogues built on them.
#include "host/host_link.h"

#include "base/number.h"
#include "host/host_text.h"
#include "platform/cp932.h"

#include <algorithm>

namespace tessaly {
namespace {

// Between two readings of the prompt we sleep at most this long: a prompt change is seen
// within 20 ms, and a wait of minutes costs next to no CPU.
constexpr std::uint32_t kPollMs = 10;
// A prompt window answers WM_GETTEXT into a 1012-byte buffer.
constexpr std::size_t kPromptBytes = 1011;
constexpr std::size_t kWindowTextBytes = 255;
constexpr int kMaxEscapes = 20;
constexpr std::uint32_t kEscapeGapMs = 50;
constexpr std::uint32_t kMaxDelayMs = 5000;
// How long an idle prompt may stand after "-layer s" before we take it that the host ended
// the command without asking for its next option: a host that handles typed text later than
// the message that carried it still shows the idle prompt for a moment.
constexpr std::uint32_t kIdleGraceMs = 1000;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

HostLink::HostLink(Desktop& desktop) : desktop_(desktop) {
    apply_target_version("LT 2000");
}

void HostLink::apply_target_version(std::string_view version) {
    profile_ = find_version_profile(version);
    if (!profile_) profile_ = find_version_profile("LT 2000");
    target_version_ = std::string(profile_->version);
    idle_prompt_ = std::string(profile_->idle_prompt);
}

void HostLink::set_lt2014_delays(long long command_delay_ms, long long confirm_delay_ms) {
    const auto clamp = [](long long ms) {
        return static_cast<std::uint32_t>(std::clamp<long long>(ms, 0, kMaxDelayMs));
    };
    lt2014_command_delay_ms_ = clamp(command_delay_ms);
    lt2014_confirm_delay_ms_ = clamp(confirm_delay_ms);
}

// --- Capture

bool HostLink::capture(std::vector<CapturedWindowRow>* rows) {
    main_window_found_ = false;
    host_captured_ = false;
    command_edit_found_ = profile_->edit_class.empty();
    text_window_found_ = false;
    if (rows) rows->clear();
    std::vector<WindowId> main_candidates;
    std::vector<WindowId> drawing_candidates;
    for (WindowId window : desktop_.top_windows())
        match_top_window(window, rows, main_candidates, drawing_candidates);
    if (!main_window_found_) return false;
    // Other programs name the host too (a browser showing a page about it), and on the newest
    // version the drawing window may lie above or below the text window: the last qualifying
    // window wins unless its children hold no idle prompt, then the one before it is tried.
    for (auto candidate = main_candidates.rbegin(); candidate != main_candidates.rend();
         ++candidate) {
        if (holds_idle_prompt(*candidate)) {
            host_main_window_ = *candidate;
            break;
        }
    }
    for (auto candidate = drawing_candidates.rbegin(); candidate != drawing_candidates.rend();
         ++candidate) {
        if (*candidate == host_main_window_ || looks_like_host_frame(*candidate)) {
            host_foreground_window_ = *candidate;
            break;
        }
    }
    host_captured_ = false;
    command_edit_found_ = profile_->edit_class.empty();
    for (WindowId window : desktop_.descendants(host_main_window_))
        match_child_window(window, rows);
    return host_captured_ && command_edit_found_;
}

bool HostLink::holds_idle_prompt(WindowId window) {
    host_captured_ = false;
    command_edit_found_ = profile_->edit_class.empty();
    for (WindowId child : desktop_.descendants(window))
        match_child_window(child, nullptr);
    return host_captured_ && command_edit_found_;
}

bool HostLink::looks_like_host_frame(WindowId window) {
    // The drawing frame holds its drawing view, of the host's own class family.
    for (WindowId child : desktop_.descendants(window))
        if (contains(desktop_.class_name(child), profile_->prompt_class_prefix)) return true;
    return false;
}

void HostLink::match_top_window(WindowId window, std::vector<CapturedWindowRow>* rows,
                                std::vector<WindowId>& main_candidates,
                                std::vector<WindowId>& drawing_candidates) {
    const std::string title = cp932::cut_to_bytes(desktop_.title(window), kWindowTextBytes);
    if (title.empty()) return;
    const bool names_host = contains(title, "AutoCAD");
    const bool names_text_window = contains(title, "ﾃｷｽﾄ") || contains(title, "テキスト");
    if (names_host && !names_text_window && !contains(title, "Today") &&
        !contains(title, "ヘルプ")) {
        host_main_window_ = window;
        host_foreground_window_ = window;
        main_window_found_ = true;
        main_candidates.push_back(window);
        drawing_candidates.push_back(window);
    } else if (names_host && names_text_window) {
        host_text_window_ = window;
        text_window_found_ = true;
        // This version keeps its command line in the text window.
        if (profile_->settles_slowly) {
            host_main_window_ = window;
            main_window_found_ = true;
            main_candidates.push_back(window);
        }
    }
    if (rows && desktop_.is_visible(window)) rows->push_back({"", title});
}

void HostLink::match_child_window(WindowId window, std::vector<CapturedWindowRow>* rows) {
    const std::string class_name =
        cp932::cut_to_bytes(desktop_.class_name(window), kWindowTextBytes);
    const std::string text = desktop_.get_text(window, kWindowTextBytes).value_or("");
    if (contains(class_name, profile_->prompt_class_prefix) && text == idle_prompt_) {
        host_prompt_window_ = window;
        host_captured_ = true;
    }
    if (!profile_->edit_class.empty() && contains(class_name, profile_->edit_class) &&
        text == "Marin") {
        host_command_edit_ = window;
        command_edit_found_ = true;
    }
    if (rows && desktop_.is_visible(window)) rows->push_back({class_name, text});
}

// --- Operations

HostLink::Operation::Operation(HostLink& link)
    : link_(link), outermost_(link.operation_depth_++ == 0) {
    if (!outermost_) return;
    link_.clear_abort();
    link_.saved_clipboard_ = link_.desktop_.clipboard_text();
}

HostLink::Operation::~Operation() {
    --link_.operation_depth_;
    if (!outermost_ || !link_.saved_clipboard_) return;
    // Only text can be given back; a picture the user had copied is lost to the transport.
    if (link_.saved_clipboard_->empty())
        link_.desktop_.clear_clipboard();
    else
        link_.desktop_.set_clipboard_text(*link_.saved_clipboard_);
    link_.saved_clipboard_.reset();
}

bool HostLink::abort_now() {
    // A host that has gone away will never show its prompt again.
    if (!abort_requested_ && host_prompt_window_ != 0 && !desktop_.exists(host_prompt_window_))
        abort_requested_ = true;
    return abort_requested_;
}

std::uint32_t HostLink::wait_ms(std::uint32_t ms) {
    const std::uint32_t start = desktop_.tick_count();
    for (;;) {
        // Unsigned difference: a wrap of the tick counter does not end the wait early.
        const std::uint32_t elapsed = desktop_.tick_count() - start;
        if (elapsed >= ms || abort_now()) return elapsed;
        desktop_.pump_messages();
        desktop_.wait_for_events(std::min(kPollMs, ms - elapsed));
    }
}

std::string HostLink::read_prompt() {
    return desktop_.get_text(host_prompt_window_, kPromptBytes).value_or("");
}

bool HostLink::wait_for_prompt(std::string_view text, bool exact) {
    const auto matches = [&](const std::string& prompt) {
        return exact ? prompt == text : contains(prompt, text);
    };
    if (profile_->settles_slowly) {
        // This version redraws its prompt in steps; wait until two readings agree.
        std::string last;
        std::string now = read_prompt();
        do {
            wait_ms(lt2014_command_delay_ms_);
            if (abort_now()) return false;
            last = std::move(now);
            now = read_prompt();
        } while (now != last);
    }
    for (;;) {
        if (matches(read_prompt())) return true;
        desktop_.pump_messages();
        if (abort_now()) return false;
        if (matches(read_prompt())) return true;
        desktop_.wait_for_events(kPollMs);
    }
}

bool HostLink::post_command_text(std::string_view text) {
    Operation operation(*this);
    switch (profile_->transport) {
        case Transport::copy_data: {
            auto bytes = cp932::from_utf8(text);
            if (!bytes) return false;
            bytes->push_back('\0'); // the host reads a zero-terminated string
            if (!desktop_.copy_data(host_main_window_, 1, *bytes)) return false;
            desktop_.post_null(host_main_window_);
            return true;
        }
        case Transport::paste: {
            if (!cp932::from_utf8(text)) // the host reads CF_TEXT: every character must fit
                return false;
            if (!desktop_.set_clipboard_text(text) || !desktop_.paste(host_command_edit_))
                return false;
            if (profile_->settles_slowly) {
                wait_ms(lt2014_command_delay_ms_);
                desktop_.bring_to_foreground(host_foreground_window_);
            }
            return true;
        }
    }
    return false;
}

bool HostLink::send_command(std::string_view text) {
    Operation operation(*this);
    static constexpr std::string_view kConfirmed[] = {"filedia 0 ", "filedia 1 ", "qaflags 0 ",
                                                      "qaflags 6 "};
    const bool confirm =
        profile_->settles_slowly &&
        std::find(std::begin(kConfirmed), std::end(kConfirmed), text) != std::end(kConfirmed);
    if (confirm) {
        // This version drops the ending space of a system variable typed too fast.
        if (!post_command_text(text.substr(0, text.size() - 1))) return false;
        wait_ms(lt2014_confirm_delay_ms_);
        if (!post_command_text(" ")) return false;
    } else if (!post_command_text(text)) {
        return false;
    }
    return wait_for_prompt(idle_prompt_, true);
}

std::optional<std::vector<std::string>> HostLink::read_command_history() {
    Operation operation(*this);
    if (!desktop_.clear_clipboard()) return std::nullopt;
    if (!send_command("copyhist ")) return std::nullopt;
    const std::optional<std::string> text = desktop_.clipboard_text();
    if (!text) return std::nullopt;
    return split_lines(*text);
}

bool HostLink::command_was_cancelled(std::string_view echo) {
    Operation operation(*this);
    const auto history = read_command_history();
    if (!history || history->empty()) return true;
    const std::string echo_line = idle_prompt_ + std::string(echo);
    for (auto line = history->rbegin(); line != history->rend(); ++line) {
        if (contains(*line, "ｷｬﾝｾﾙ") || contains(*line, "キャンセル")) return true;
        if (line->starts_with(echo_line)) return false;
    }
    return false;
}

std::string HostLink::read_current_layer() {
    Operation operation(*this);
    send_command("-layer  ");
    const auto history = read_command_history();
    if (!history) return {};
    for (auto line = history->rbegin(); line != history->rend(); ++line)
        if (line->starts_with("現在の画層")) return quoted_text(*line);
    return {};
}

bool HostLink::set_current_layer(std::string_view name) {
    if (name.empty()) return true;
    if (!is_safe_host_word(name)) return false;
    Operation operation(*this);
    if (!post_command_text("-layer s " + std::string(name) + "\r")) return false;
    const std::uint32_t posted = desktop_.tick_count();
    bool left_idle = false;
    for (;;) {
        const std::string prompt = read_prompt();
        if (contains(prompt, "ｵﾌﾟｼｮﾝを入力") || contains(prompt, "オプションを入力")) {
            if (!send_command("\r")) return false;
            last_set_layer_ = std::string(name);
            return true;
        }
        if (contains(prompt, "画層名を入力")) {
            // Refused: cancel the layer command, but never forever.
            for (int i = 0; i < kMaxEscapes && read_prompt() != idle_prompt_; ++i) {
                post_command_text("\x1b");
                wait_ms(kEscapeGapMs);
            }
            return false;
        }
        if (prompt != idle_prompt_)
            left_idle = true;
        else if (left_idle || desktop_.tick_count() - posted >= kIdleGraceMs)
            return false; // the command ended without asking for its next option
        desktop_.pump_messages();
        if (abort_now()) return false;
        desktop_.wait_for_events(kPollMs);
    }
}

bool HostLink::pick_point(std::string_view snap, double& x, double& y) {
    if (!is_safe_host_text(snap)) return false;
    Operation operation(*this);
    send_command("id " + std::string(snap));
    if (abort_now() || command_was_cancelled("id 点を指定:")) return false;
    if (!post_command_text("lastpoint ") || !wait_for_prompt("LASTPOINT", false)) return false;
    const auto texts = point_texts_of_prompt(read_prompt());
    if (!send_command(" ") || !texts) return false;
    const auto px = parse_real(texts->first);
    const auto py = parse_real(texts->second);
    if (!px || !py) return false;
    x = *px;
    y = *py;
    return true;
}

int angle_of_direction(std::string_view caption) {
    if (caption == "↓") return 0;
    if (caption == "↑") return 180;
    if (caption == "→") return 90;
    return 270;
}

} // namespace tessaly
