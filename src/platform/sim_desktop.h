// An in-process desktop: windows, messages, a clipboard and a clock that programs living in
// the same process (the substitute CAD host) share with the host link.
#pragma once

#include "platform/desktop.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {

/// What a simulated window does with the messages other programs send it.
class SimWindowProc {
  public:
    virtual ~SimWindowProc() = default;
    virtual void on_copy_data(WindowId, std::uint32_t /*id*/, std::string_view /*bytes*/) {}
    virtual void on_paste(WindowId) {}
    virtual void on_null(WindowId) {}
    virtual void on_minimize(WindowId) {}
};

/// One message as another program sent or posted it; tests read the log.
struct SimMessage {
    enum class Kind { copy_data, paste, post_null, minimize, foreground };
    Kind kind = Kind::copy_data;
    WindowId window = 0;
    std::uint32_t id = 0; // copy-data identifier
    std::string bytes;    // copy-data payload as sent (CP932, with its terminating zero)
};

class SimDesktop final : public Desktop {
  public:
    /// `real` follows the wall clock and sleeps in waits (the interactive program);
    /// `virtual_time` only moves when a wait would sleep, so tests run instantly and
    /// deterministically.
    enum class Clock { real, virtual_time };
    explicit SimDesktop(Clock clock = Clock::virtual_time, std::uint32_t tick_origin = 0);

    // --- Desktop
    std::vector<WindowId> top_windows() override;
    std::vector<WindowId> descendants(WindowId parent) override;
    bool exists(WindowId window) override;
    std::string title(WindowId window) override;
    std::string class_name(WindowId window) override;
    bool is_visible(WindowId window) override;
    std::optional<std::string> get_text(WindowId window, std::size_t max_bytes) override;
    bool copy_data(WindowId window, std::uint32_t id, std::string_view bytes) override;
    bool paste(WindowId window) override;
    bool post_null(WindowId window) override;
    bool minimize(WindowId window) override;
    bool bring_to_foreground(WindowId window) override;
    bool set_clipboard_text(std::string_view utf8) override;
    bool clear_clipboard() override;
    std::optional<std::string> clipboard_text() override;
    std::uint32_t clipboard_sequence() override { return clipboard_sequence_; }
    std::uint32_t tick_count() override;
    void pump_messages() override;
    void wait_for_events(std::uint32_t max_ms) override;

    // --- For the programs living on this desktop
    /// Creates a window; `parent` 0 makes it top-level (placed last in z order).
    WindowId create_window(WindowId parent, std::string class_name, std::string text, bool visible,
                           SimWindowProc* proc);
    /// Destroys the window and its descendants.
    void destroy_window(WindowId window);
    /// The window's text, which is both its title and its WM_GETTEXT answer.
    void set_text(WindowId window, std::string text);
    void set_visible(WindowId window, bool visible);
    /// The window's own program shows it again (no message is logged: nobody sent one).
    void restore(WindowId window);
    /// A hung window answers no WM_GETTEXT and handles no sent message in time: the sender
    /// gives up, and the copy-data and paste messages it sent are handled once the window
    /// recovers, as a message that timed out still is.
    void set_hung(WindowId window, bool hung);
    bool is_minimized(WindowId window) const;
    WindowId foreground() const { return foreground_; }
    /// Grows with every bring_to_foreground, so a window can tell it was asked again.
    std::uint64_t foreground_requests() const { return foreground_requests_; }

    /// Runs `task` at the next pump (thread-safe; wakes a waiting wait_for_events).
    void post_task(std::function<void()> task);
    /// Runs `task` at the first pump at or after `delay_ms` from now.
    void schedule(std::uint32_t delay_ms, std::function<void()> task);
    /// Also called at every pump: lets the interactive program keep its own windows alive.
    void set_event_pump(std::function<void()> pump) { event_pump_ = std::move(pump); }

    /// Simulates another program holding the clipboard open.
    void set_clipboard_locked(bool locked) { clipboard_locked_ = locked; }
    /// Simulates a clipboard holding something that is not text (a picture).
    void set_clipboard_non_text();
    /// The clipboard's text as a reader of the CP932 text format gets it: what CP932 lacks
    /// becomes "?", as the system's conversion from Unicode text does. Nothing when the
    /// clipboard could not be opened; "" when it holds no text.
    std::optional<std::string> clipboard_cp932_text();

    const std::vector<SimMessage>& messages() const { return messages_; }
    void clear_messages() { messages_.clear(); }

  private:
    struct Window {
        WindowId parent = 0;
        std::string class_name;
        std::string text;
        bool visible = true;
        bool hung = false;
        bool minimized = false;
        SimWindowProc* proc = nullptr;
        std::vector<SimMessage> late = {}; // sent while hung, handled when it recovers
    };
    struct Timed {
        std::uint64_t due_ms;
        std::uint64_t sequence;
        std::function<void()> task;
    };

    Window* find(WindowId window);
    const Window* find(WindowId window) const;
    void collect_children(WindowId parent, std::vector<WindowId>& out) const;
    std::uint64_t now_ms() const;
    bool has_due_work();

    Clock clock_;
    std::uint32_t tick_origin_;
    std::chrono::steady_clock::time_point start_;
    std::uint64_t virtual_ms_ = 0;

    std::map<WindowId, Window> windows_;
    std::vector<WindowId> z_order_; // every window in creation order; top-level order is z
    WindowId next_id_ = 0x10010;
    WindowId foreground_ = 0;
    std::uint64_t foreground_requests_ = 0;

    std::optional<std::string> clipboard_; // nothing: no text on it
    std::uint32_t clipboard_sequence_ = 1; // counts every change, as the system's does
    bool clipboard_locked_ = false;

    std::vector<SimMessage> messages_;
    std::function<void()> event_pump_;

    std::mutex mutex_; // guards posted_ and timed_: tasks may be posted from other threads
    std::condition_variable wake_;
    std::vector<std::function<void()>> posted_;
    std::vector<Timed> timed_;
    std::uint64_t sequence_ = 0;
};

} // namespace tessaly
