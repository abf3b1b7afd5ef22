// The simulated desktop: a window table, a message log, a clipboard and a clock.
#include "platform/sim_desktop.h"

#include "platform/cp932.h"

#include <algorithm>
#include <thread>

namespace tessaly {

// The real clock counts from construction, and `tick_origin` is added to every tick count, so a
// test can start near 2^32 and watch it wrap: an origin of 0xFFFFFF00 wraps after 256 ms.
SimDesktop::SimDesktop(Clock clock, std::uint32_t tick_origin)
    : clock_(clock), tick_origin_(tick_origin), start_(std::chrono::steady_clock::now()) {}

SimDesktop::Window* SimDesktop::find(WindowId window) {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

const SimDesktop::Window* SimDesktop::find(WindowId window) const {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

// Top-level order is creation order, because `z_order_` only ever grows at its end.
std::vector<WindowId> SimDesktop::top_windows() {
    std::vector<WindowId> result;
    for (WindowId id : z_order_)
        if (find(id)->parent == 0) result.push_back(id);
    return result;
}

// Depth first: each child found is followed at once by its own descendants before the next
// sibling. Every id in `z_order_` must still be in `windows_`, since `find` is dereferenced
// unchecked; `destroy_window` keeps the two in step.
void SimDesktop::collect_children(WindowId parent, std::vector<WindowId>& out) const {
    for (WindowId id : z_order_) {
        if (find(id)->parent == parent) {
            out.push_back(id);
            collect_children(id, out);
        }
    }
}

// An unknown parent, including 0 (ids start at 0x10010), yields an empty list rather than every
// window.
std::vector<WindowId> SimDesktop::descendants(WindowId parent) {
    std::vector<WindowId> result;
    if (find(parent)) collect_children(parent, result);
    return result;
}

bool SimDesktop::exists(WindowId window) {
    return find(window) != nullptr;
}

std::string SimDesktop::title(WindowId window) {
    const Window* w = find(window);
    return w ? w->text : std::string();
}

std::string SimDesktop::class_name(WindowId window) {
    const Window* w = find(window);
    return w ? w->class_name : std::string();
}

bool SimDesktop::is_visible(WindowId window) {
    const Window* w = find(window);
    return w && w->visible;
}

// A hung window answers nothing, as a WM_GETTEXT that timed out would.
std::optional<std::string> SimDesktop::get_text(WindowId window, std::size_t max_bytes) {
    const Window* w = find(window);
    if (!w || w->hung) return std::nullopt;
    return cp932::cut_to_bytes(w->text, max_bytes);
}

// A hung window keeps the message in `late` and the send reports failure; it reaches the log and
// the window's program only when `set_hung(window, false)` replays it. Otherwise it is logged
// before the handler runs, so anything the handler sends is logged after it.
bool SimDesktop::copy_data(WindowId window, std::uint32_t id, std::string_view bytes) {
    Window* w = find(window);
    if (!w) return false;
    if (w->hung) {
        w->late.push_back({SimMessage::Kind::copy_data, window, id, std::string(bytes)});
        return false;
    }
    messages_.push_back({SimMessage::Kind::copy_data, window, id, std::string(bytes)});
    if (w->proc) w->proc->on_copy_data(window, id, bytes);
    return true;
}

bool SimDesktop::paste(WindowId window) {
    Window* w = find(window);
    if (!w) return false;
    if (w->hung) {
        w->late.push_back({SimMessage::Kind::paste, window, 0, {}});
        return false;
    }
    messages_.push_back({SimMessage::Kind::paste, window, 0, {}});
    if (w->proc) w->proc->on_paste(window);
    return true;
}

// Logged at once, but the window's handler runs only at the next pump, since a posted message is
// not handled during the send.
bool SimDesktop::post_null(WindowId window) {
    if (!find(window)) return false;
    messages_.push_back({SimMessage::Kind::post_null, window, 0, {}});
    post_task([this, window] {
        if (Window* w = find(window); w && w->proc) w->proc->on_null(window);
    });
    return true;
}

bool SimDesktop::minimize(WindowId window) {
    Window* w = find(window);
    if (!w) return false;
    messages_.push_back({SimMessage::Kind::minimize, window, 0, {}});
    w->minimized = true;
    if (w->proc) w->proc->on_minimize(window);
    return true;
}

// No handler is called; the request counter lets a test tell a repeated request from the first.
bool SimDesktop::bring_to_foreground(WindowId window) {
    Window* w = find(window);
    if (!w) return false;
    messages_.push_back({SimMessage::Kind::foreground, window, 0, {}});
    w->minimized = false;
    foreground_ = window;
    ++foreground_requests_;
    return true;
}

// While locked, nothing changes and the sequence number stays put, so a reader sees no write.
bool SimDesktop::set_clipboard_text(std::string_view utf8) {
    if (clipboard_locked_) return false;
    clipboard_ = std::string(utf8);
    ++clipboard_sequence_;
    return true;
}

bool SimDesktop::clear_clipboard() {
    if (clipboard_locked_) return false;
    clipboard_.reset();
    ++clipboard_sequence_;
    return true;
}

std::optional<std::string> SimDesktop::clipboard_text() {
    if (clipboard_locked_) return std::nullopt;
    return clipboard_.value_or(std::string());
}

// Ignores the lock: it stands for another program's write.
void SimDesktop::set_clipboard_non_text() {
    clipboard_.reset();
    ++clipboard_sequence_;
}

std::optional<std::string> SimDesktop::clipboard_cp932_text() {
    if (clipboard_locked_) return std::nullopt;
    if (!clipboard_) return std::string();
    // Character by character, so that one CP932 lacks costs only itself.
    std::string bytes;
    const std::string& text = *clipboard_;
    // The UTF-8 lead byte decides the length: "あ" (E3 81 82) is taken as 3 bytes. A stray
    // continuation byte counts as 1 and, failing to convert, becomes "?".
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // A sequence cut short by the end of the text is taken as it is, so the loop never reads
        // past the end.
        length = std::min(length, text.size() - i);
        const auto converted = cp932::from_utf8(std::string_view(text).substr(i, length));
        bytes += converted ? *converted : std::string("?");
        i += length;
    }
    return bytes;
}

std::uint64_t SimDesktop::now_ms() const {
    // Virtual time moves only when `wait_for_events` would have slept.
    if (clock_ == Clock::virtual_time) return virtual_ms_;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start_)
                                          .count());
}

std::uint32_t SimDesktop::tick_count() {
    // The sum is truncated to 32 bits: origin 0xFFFFFFF0 plus 0x20 ms gives 0x10.
    return static_cast<std::uint32_t>(tick_origin_ + now_ms());
}

void SimDesktop::post_task(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    wake_.notify_all();
}

void SimDesktop::schedule(std::uint32_t delay_ms, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        // The sequence number keeps tasks due at the same millisecond in the order they were
        // scheduled.
        timed_.push_back({now_ms() + delay_ms, sequence_++, std::move(task)});
    }
    wake_.notify_all();
}

void SimDesktop::pump_messages() {
    // Only what is due now runs: a task that posts another leaves it for the next pump,
    // as a posted message would be.
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        const std::uint64_t now = now_ms();
        // After sorting, every due task comes before every later one, so `split` is the first task
        // not yet due.
        std::stable_sort(timed_.begin(), timed_.end(), [](const Timed& a, const Timed& b) {
            return a.due_ms != b.due_ms ? a.due_ms < b.due_ms : a.sequence < b.sequence;
        });
        auto split = std::find_if(timed_.begin(), timed_.end(),
                                  [now](const Timed& t) { return t.due_ms > now; });
        for (auto it = timed_.begin(); it != split; ++it)
            due.push_back(std::move(it->task));
        timed_.erase(timed_.begin(), split);
        for (auto& task : posted_)
            due.push_back(std::move(task));
        posted_.clear();
    }
    // Tasks run after the lock is released, so they can post or schedule without deadlocking.
    for (auto& task : due)
        task();
    if (event_pump_) event_pump_();
}

// Reads `posted_` and `timed_` without locking: the caller must already hold `mutex_`.
bool SimDesktop::has_due_work() {
    if (!posted_.empty()) return true;
    const std::uint64_t now = now_ms();
    return std::any_of(timed_.begin(), timed_.end(),
                       [now](const Timed& t) { return t.due_ms <= now; });
}

// Returns at once when work is due. Otherwise the wait ends at `max_ms` or at the earliest
// scheduled task, whichever is sooner: at 100 ms, with `max_ms` 50 and a task due at 120, it ends
// at 120.
void SimDesktop::wait_for_events(std::uint32_t max_ms) {
    std::unique_lock lock(mutex_);
    if (has_due_work()) return;
    std::uint64_t until = now_ms() + max_ms;
    for (const Timed& t : timed_)
        until = std::min(until, t.due_ms);
    if (clock_ == Clock::virtual_time) {
        // Virtual time jumps straight to the end of the wait and never moves backwards.
        virtual_ms_ = std::max(virtual_ms_, until);
        return;
    }
    const std::uint64_t now = now_ms();
    // A task posted from another thread ends the wait early.
    wake_.wait_for(lock, std::chrono::milliseconds(until > now ? until - now : 0),
                   [this] { return !posted_.empty(); });
}

WindowId SimDesktop::create_window(WindowId parent, std::string class_name, std::string text,
                                   bool visible, SimWindowProc* proc) {
    const WindowId id = next_id_;
    // Ids advance by two, so no id is ever reused, even after a window is destroyed.
    next_id_ += 2;
    windows_[id] =
        Window{parent, std::move(class_name), std::move(text), visible, false, false, proc};
    z_order_.push_back(id);
    return id;
}

void SimDesktop::destroy_window(WindowId window) {
    if (!find(window)) return;
    // Descendants are collected before anything is erased, because `collect_children` relies on
    // `find` for every window in `z_order_`.
    std::vector<WindowId> doomed{window};
    collect_children(window, doomed);
    for (WindowId id : doomed) {
        windows_.erase(id);
        z_order_.erase(std::remove(z_order_.begin(), z_order_.end(), id), z_order_.end());
        // A destroyed foreground window leaves no window in the foreground.
        if (foreground_ == id) foreground_ = 0;
    }
}

void SimDesktop::set_text(WindowId window, std::string text) {
    if (Window* w = find(window)) w->text = std::move(text);
}

void SimDesktop::restore(WindowId window) {
    if (Window* w = find(window)) w->minimized = false;
}

void SimDesktop::set_visible(WindowId window, bool visible) {
    if (Window* w = find(window)) w->visible = visible;
}

void SimDesktop::set_hung(WindowId window, bool hung) {
    Window* w = find(window);
    if (!w) return;
    w->hung = hung;
    if (hung) return;
    // What was sent meanwhile is handled now; a paste reads the clipboard as it is now.
    std::vector<SimMessage> late = std::move(w->late);
    // Cleared explicitly because a moved-from vector's contents are unspecified.
    w->late.clear();
    for (const SimMessage& message : late) {
        if (message.kind == SimMessage::Kind::paste)
            paste(window);
        else
            copy_data(window, message.id, message.bytes);
    }
}

bool SimDesktop::is_minimized(WindowId window) const {
    const Window* w = find(window);
    return w && w->minimized;
}

} // namespace tessaly
