// A simulated desktop's windows shown as real Win32 windows, so that programs outside this
// process (the palette under test) reach the substitute host through real window messages,
// the real clipboard and the system's code page conversions.
#pragma once

#include "platform/sim_desktop.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

/// Mirrors every window of a SimDesktop as a real window of the same class, parent, title and
/// visibility, and hands WM_GETTEXT, WM_COPYDATA, WM_PASTE and SC_MINIMIZE on to the simulated
/// window. A paste first puts the real clipboard's CF_TEXT on the simulated clipboard; text the
/// simulated program puts on its clipboard goes to the real one as CF_TEXT. Use it from one
/// thread: the one that runs run().
class Win32SimWindows {
  public:
    /// `ansi`: register the window classes as ANSI (as programs of the CF_TEXT era were), so
    /// that the system converts texts between CP932 and UTF-16 for Unicode callers.
    Win32SimWindows(SimDesktop& desktop, bool ansi);
    ~Win32SimWindows();
    Win32SimWindows(const Win32SimWindows&) = delete;
    Win32SimWindows& operator=(const Win32SimWindows&) = delete;

    /// Creates, retitles and destroys real windows until they match the simulated ones.
    void sync();
    /// The real window (an HWND as an integer) of a simulated one; 0 when it has none.
    std::uint64_t real_window(WindowId simulated) const;

    /// A hidden, untitled top-level window of class `class_name` whose WM_COPYDATA with
    /// identifier `id` is handed to `handler` as UTF-8 text (the test program's control line).
    void create_control_window(std::string_view class_name, std::uint32_t id,
                               std::function<void(std::string_view)> handler);
    /// Makes this program stop answering messages for `ms` milliseconds, from the end of the
    /// message being handled (its sender is let go first).
    void stop_answering(std::uint32_t ms);
    /// Handles messages and the simulated desktop's tasks until quit() or every mirrored
    /// window is gone (true), or until `lifetime_ms` have passed (false).
    bool run(std::uint32_t lifetime_ms);
    /// Makes run() return after the message being handled.
    void quit() { quit_ = true; }

    /// The window procedure's way in; not for other callers.
    std::intptr_t handle(std::uintptr_t hwnd, unsigned message, std::uintptr_t wparam,
                         std::intptr_t lparam);

  private:
    struct Mirror {
        WindowId simulated = 0;
        std::string text; // the title last given to the real window
        bool visible = false;
    };

    void create_real(WindowId simulated, WindowId parent);
    bool register_class(const std::string& class_name);
    void set_real_text(std::uintptr_t hwnd, const std::string& utf8);
    void fall_silent();
    void clipboard_to_simulated(std::uintptr_t owner);
    void simulated_to_clipboard(std::uintptr_t owner);
    std::intptr_t default_handling(std::uintptr_t hwnd, unsigned message, std::uintptr_t wparam,
                                   std::intptr_t lparam);

    SimDesktop& desktop_;
    bool ansi_;
    std::map<WindowId, std::uintptr_t> real_;   // simulated window -> HWND
    std::map<std::uintptr_t, Mirror> mirrors_;  // HWND -> what it shows
    std::map<std::string, bool> classes_;       // registered class names
    std::optional<std::string> simulated_clip_; // the simulated clipboard as last synchronised
    std::uintptr_t control_ = 0;
    std::uint32_t control_id_ = 0;
    std::function<void(std::string_view)> control_handler_;
    std::uint32_t silence_ms_ = 0;
    bool had_windows_ = false;
    bool quit_ = false;
};

} // namespace tessaly
