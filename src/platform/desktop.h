// The desktop as the host link sees it: other programs' windows, messages and the clipboard.
// On Windows this is the real desktop; everywhere else (and in every test) a simulated one
// on which the substitute CAD host lives. The host link and the host meet only here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// An opaque window handle (an HWND on Windows). 0 is no window.
using WindowId = std::uint64_t;

class Desktop {
  public:
    virtual ~Desktop() = default;

    /// Top-level windows in enumeration (z) order.
    virtual std::vector<WindowId> top_windows() = 0;
    /// Every descendant of `parent`, depth first, in enumeration order.
    virtual std::vector<WindowId> descendants(WindowId parent) = 0;
    /// False once the window is gone.
    virtual bool exists(WindowId window) = 0;
    /// The title as the window manager reports it (empty for a window without one).
    virtual std::string title(WindowId window) = 0;
    virtual std::string class_name(WindowId window) = 0;
    virtual bool is_visible(WindowId window) = 0;

    /// Asks the window for its text (WM_GETTEXT), at most `max_bytes` CP932 bytes of it.
    /// Nothing when the window is gone or does not answer in time.
    virtual std::optional<std::string> get_text(WindowId window, std::size_t max_bytes) = 0;
    /// Sends WM_COPYDATA with identifier `id` and the given bytes (CP932, the caller includes
    /// any terminating zero) and waits for it to be handled, about 2 s at most. False when it
    /// could not be sent or was not handled in time (the host may still handle it later).
    virtual bool copy_data(WindowId window, std::uint32_t id, std::string_view bytes) = 0;
    /// Sends WM_PASTE and waits for it to be handled, about 2 s at most. False when it could
    /// not be sent or was not handled in time (the host may still paste later).
    virtual bool paste(WindowId window) = 0;
    /// Posts WM_NULL without waiting.
    virtual bool post_null(WindowId window) = 0;
    /// Minimizes the window (WM_SYSCOMMAND, SC_MINIMIZE).
    virtual bool minimize(WindowId window) = 0;
    virtual bool bring_to_foreground(WindowId window) = 0;

    /// Replaces the clipboard with the text. False when the clipboard could not be had.
    virtual bool set_clipboard_text(std::string_view utf8) = 0;
    /// Empties the clipboard. False when it could not be had.
    virtual bool clear_clipboard() = 0;
    /// The clipboard's text: "" when it holds none, nothing when it could not be opened.
    virtual std::optional<std::string> clipboard_text() = 0;
    /// A number that changes whenever anyone changes the clipboard (GetClipboardSequenceNumber
    /// on Windows). Compared with an earlier reading it tells whether someone wrote since.
    virtual std::uint32_t clipboard_sequence() = 0;

    /// Milliseconds since some start, wrapping at 2^32 like the system tick count.
    virtual std::uint32_t tick_count() = 0;
    /// Handles this program's pending messages (keeps its own windows alive during waits).
    virtual void pump_messages() = 0;
    /// Sleeps until a message for this program arrives or `max_ms` have passed, whichever
    /// comes first. Waits call it between polls so that they burn no CPU.
    virtual void wait_for_events(std::uint32_t max_ms) = 0;
};

} // namespace tessaly
