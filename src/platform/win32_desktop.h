// The real Windows desktop: the host's windows through window messages, and the clipboard.
// Built on Windows only; its implementation is the one place that speaks Win32 to the host.
#pragma once

#include "platform/desktop.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// The Windows desktop. Every call that reaches another program is bounded in time (a hung
/// host answers nothing rather than freezing the palette) and reports a window that is gone
/// as a failure. Use it from the thread that created it: that thread's messages are pumped
/// and its hidden window owns what this program puts on the clipboard.
class Win32Desktop final : public Desktop {
  public:
    Win32Desktop();
    ~Win32Desktop() override;
    Win32Desktop(const Win32Desktop&) = delete;
    Win32Desktop& operator=(const Win32Desktop&) = delete;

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
    std::uint32_t clipboard_sequence() override;
    std::uint32_t tick_count() override;
    void pump_messages() override;
    void wait_for_events(std::uint32_t max_ms) override;

  private:
    /// A message-only window (an HWND stored as an integer, so that this header needs no
    /// <windows.h>); 0 when it could not be created.
    std::uintptr_t clipboard_owner_ = 0;
    /// Set once a pump has met WM_QUIT and handed it back to the program's own loop.
    bool quit_pending_ = false;
    /// The thread (id) whose window last let a WM_GETTEXT time out; 0 when none. Its windows
    /// get only a short wait until one of them answers again.
    std::uint32_t silent_thread_ = 0;
};

} // namespace tessaly
