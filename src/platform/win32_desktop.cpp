// The Windows desktop: window enumeration, the host's messages and the clipboard, each Win32
// call checked where it is made, because the host's windows may vanish at any moment.
#include "platform/win32_desktop.h"

#include "platform/cp932.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tessaly {
namespace {

// A hung host must not freeze the palette: a sent message gives up after these, and at once
// when the receiving thread is already known to be hung or goes away meanwhile.
constexpr UINT send_flags = SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT;
constexpr UINT send_timeout_ms = 5000;     // WM_SYSCOMMAND
constexpr UINT get_text_timeout_ms = 1000; // WM_GETTEXT, which the prompt waits poll
// Typed text: a host that does not take it within this time counts as not answering, and the
// request ends. The wait still answers messages sent to this thread: a host that copies its
// history while it handles the text empties the clipboard, which sends WM_DESTROYCLIPBOARD to
// us, its owner; a blocked wait would hold both programs until the timeout.
constexpr UINT typing_flags = SMTO_ABORTIFHUNG;
constexpr UINT typing_timeout_ms = 2000; // WM_COPYDATA, WM_PASTE
// A program that has just let a WM_GETTEXT time out is only asked briefly until it answers
// again: a capture reads every child of the host, and a second each froze the palette.
constexpr UINT silent_get_text_timeout_ms = 50;

// Another program (a clipboard viewer, the host itself) may hold the clipboard for a moment.
constexpr int clipboard_attempts = 10;
constexpr DWORD clipboard_retry_ms = 20;
// Hosts of the CF_TEXT era convert the clipboard's text with the locale it names.
constexpr LCID japanese_locale = 0x0411;

// A window that keeps invalidating itself yields WM_PAINT forever; one pump stops here.
constexpr int max_messages_per_pump = 1000;
// The longest text asked of a window, in UTF-16 units (a prompt line is about a kilobyte).
constexpr std::size_t max_text_units = std::size_t{1} << 20;
// The longest class name Windows registers, plus the terminating zero.
constexpr int class_name_units = 257;

HWND to_hwnd(WindowId window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

WindowId to_id(HWND hwnd) {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(hwnd));
}

/// UTF-8 to UTF-16; nothing for text that is not UTF-8.
std::optional<std::wstring> widen(std::string_view utf8) {
    if (utf8.empty()) return std::wstring();
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const int size = static_cast<int>(utf8.size());
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (units <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), units) !=
        units)
        return std::nullopt;
    return wide;
}

/// UTF-16 to UTF-8. Another program's text may hold a lone surrogate; it becomes U+FFFD.
std::optional<std::string> narrow(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    if (wide.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const int size = static_cast<int>(wide.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::nullopt;
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr) !=
        bytes)
        return std::nullopt;
    return utf8;
}

/// Sends a message and waits for it to be handled, at most `timeout_ms`. False when the
/// window is gone, hung, or did not answer in time.
bool send_bounded(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT timeout_ms,
                  UINT flags = send_flags) {
    if (!hwnd) return false;
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(hwnd, message, wparam, lparam, flags, timeout_ms, &result) != 0;
}

BOOL CALLBACK collect_window(HWND hwnd, LPARAM list) {
    try {
        reinterpret_cast<std::vector<WindowId>*>(list)->push_back(to_id(hwnd));
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE; // no exception may cross the system's callback
    }
}

/// The clipboard, opened for as long as this object lives. Another program may hold it open
/// for a moment, so opening is retried before it counts as a failure.
class ClipboardSession {
  public:
    explicit ClipboardSession(HWND owner) {
        for (int attempt = 0; attempt < clipboard_attempts; ++attempt) {
            if (attempt > 0) Sleep(clipboard_retry_ms);
            if (OpenClipboard(owner)) {
                open_ = true;
                return;
            }
        }
    }
    ~ClipboardSession() {
        if (open_) CloseClipboard();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;

    bool is_open() const { return open_; }

  private:
    bool open_ = false;
};

/// Puts a copy of `size` bytes on the open clipboard in `format`. The memory is the
/// clipboard's once SetClipboardData has taken it, ours to free before.
bool put_clipboard_data(UINT format, const void* data, std::size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return false;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(memory); // 0 here means "now unlocked", not a failure
    if (!SetClipboardData(format, memory)) {
        GlobalFree(memory);
        return false;
    }
    return true;
}

/// The text of the open clipboard in `format` (CF_UNICODETEXT or CF_TEXT), read no further
/// than its memory block even when the terminating zero is missing. Nothing when the format
/// was announced but could not be had or read.
std::optional<std::string> read_clipboard_text(UINT format) {
    HANDLE data = GetClipboardData(format);
    if (!data) return std::nullopt;
    const SIZE_T size = GlobalSize(data);
    const void* locked = GlobalLock(data);
    if (!locked) return std::nullopt;
    std::optional<std::string> text;
    if (format == CF_UNICODETEXT) {
        const auto* begin = static_cast<const wchar_t*>(locked);
        const wchar_t* end = std::find(begin, begin + size / sizeof(wchar_t), L'\0');
        text = narrow(std::wstring_view(begin, static_cast<std::size_t>(end - begin)));
    } else {
        const auto* begin = static_cast<const char*>(locked);
        const char* end = std::find(begin, begin + size, '\0');
        text = cp932::to_utf8(std::string_view(begin, static_cast<std::size_t>(end - begin)));
    }
    GlobalUnlock(data);
    return text;
}

} // namespace

Win32Desktop::Win32Desktop() {
    // Text put on the clipboard needs an owner window: with none, SetClipboardData may refuse
    // it. A message-only window of a system class is enough and is never shown.
    HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    clipboard_owner_ = reinterpret_cast<std::uintptr_t>(owner);
}

Win32Desktop::~Win32Desktop() {
    if (clipboard_owner_) DestroyWindow(reinterpret_cast<HWND>(clipboard_owner_));
}

std::vector<WindowId> Win32Desktop::top_windows() {
    // A failed enumeration yields the windows seen so far: each of them was real.
    std::vector<WindowId> windows;
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<WindowId> Win32Desktop::descendants(WindowId parent) {
    std::vector<WindowId> windows;
    // Without a parent EnumChildWindows would list the top-level windows instead.
    HWND hwnd = to_hwnd(parent);
    if (!hwnd || !IsWindow(hwnd)) return windows;
    // Its result means nothing; the list is what the callback collected.
    EnumChildWindows(hwnd, collect_window, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool Win32Desktop::exists(WindowId window) {
    HWND hwnd = to_hwnd(window);
    return hwnd && IsWindow(hwnd);
}

std::string Win32Desktop::title(WindowId window) {
    HWND hwnd = to_hwnd(window);
    if (!hwnd) return {};
    // For another program's window both calls read the stored caption without sending it a
    // message, so a hung host still has a title.
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0 || length == INT_MAX) return {};
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, buffer.data(), length + 1);
    if (copied <= 0) return {};
    buffer.resize(static_cast<std::size_t>(std::min(copied, length)));
    return narrow(buffer).value_or(std::string());
}

std::string Win32Desktop::class_name(WindowId window) {
    HWND hwnd = to_hwnd(window);
    if (!hwnd) return {};
    wchar_t buffer[class_name_units] = {};
    const int copied = GetClassNameW(hwnd, buffer, class_name_units);
    if (copied <= 0) return {};
    return narrow(std::wstring_view(
                      buffer, static_cast<std::size_t>(std::min(copied, class_name_units - 1))))
        .value_or(std::string());
}

bool Win32Desktop::is_visible(WindowId window) {
    HWND hwnd = to_hwnd(window);
    return hwnd && IsWindowVisible(hwnd);
}

std::optional<std::string> Win32Desktop::get_text(WindowId window, std::size_t max_bytes) {
    HWND hwnd = to_hwnd(window);
    if (!hwnd) return std::nullopt;
    // Each UTF-16 unit takes at least one CP932 byte (a surrogate pair two), so `max_bytes`
    // units always hold the longest text that fits in `max_bytes` CP932 bytes.
    const std::size_t units = std::min(max_bytes, max_text_units);
    std::wstring buffer(units + 1, L'\0');
    const DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
    if (thread == 0) return std::nullopt; // the window is gone
    const UINT timeout_ms =
        thread == silent_thread_ ? silent_get_text_timeout_ms : get_text_timeout_ms;
    if (!send_bounded(hwnd, WM_GETTEXT, static_cast<WPARAM>(buffer.size()),
                      reinterpret_cast<LPARAM>(buffer.data()), timeout_ms)) {
        if (IsWindow(hwnd)) silent_thread_ = thread;
        return std::nullopt;
    }
    if (thread == silent_thread_) silent_thread_ = 0;
    // The count a window returns is only its claim: trust the terminating zero in the buffer.
    const auto end =
        std::find(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(units), L'\0');
    const auto utf8 =
        narrow(std::wstring_view(buffer.data(), static_cast<std::size_t>(end - buffer.begin())));
    if (!utf8) return std::nullopt;
    return cp932::cut_to_bytes(*utf8, max_bytes);
}

bool Win32Desktop::copy_data(WindowId window, std::uint32_t id, std::string_view bytes) {
    if (bytes.size() > MAXDWORD) return false;
    COPYDATASTRUCT record{};
    record.dwData = id;
    record.cbData = static_cast<DWORD>(bytes.size());
    // The system copies the bytes into the receiver, which only reads them.
    record.lpData = const_cast<char*>(bytes.data());
    return send_bounded(to_hwnd(window), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record),
                        typing_timeout_ms, typing_flags);
}

bool Win32Desktop::paste(WindowId window) {
    return send_bounded(to_hwnd(window), WM_PASTE, 0, 0, typing_timeout_ms, typing_flags);
}

bool Win32Desktop::post_null(WindowId window) {
    HWND hwnd = to_hwnd(window);
    return hwnd && PostMessageW(hwnd, WM_NULL, 0, 0);
}

bool Win32Desktop::minimize(WindowId window) {
    return send_bounded(to_hwnd(window), WM_SYSCOMMAND, SC_MINIMIZE, 0, send_timeout_ms);
}

bool Win32Desktop::bring_to_foreground(WindowId window) {
    HWND hwnd = to_hwnd(window);
    if (!hwnd || !IsWindow(hwnd)) return false;
    // A minimized window would take the focus but stay an icon. The asynchronous form, since
    // a plain ShowWindow on another program's window waits for that program.
    if (IsIconic(hwnd))
        ShowWindowAsync(hwnd, SW_RESTORE); // returns the old visibility, not success
    // Windows lets the foreground thread hand the foreground on; sharing its input state for
    // the call makes this thread count as it. Never with a hung thread, which could stall us.
    HWND current = GetForegroundWindow();
    const DWORD their_thread =
        current && !IsHungAppWindow(current) ? GetWindowThreadProcessId(current, nullptr) : 0;
    const DWORD our_thread = GetCurrentThreadId();
    const bool attached = their_thread != 0 && their_thread != our_thread &&
                          AttachThreadInput(our_thread, their_thread, TRUE);
    const bool brought = SetForegroundWindow(hwnd) != FALSE;
    if (attached) AttachThreadInput(our_thread, their_thread, FALSE);
    return brought;
}

bool Win32Desktop::set_clipboard_text(std::string_view utf8) {
    const auto wide = widen(utf8);
    if (!wide) return false;
    // Text CP932 lacks gets no CF_TEXT of ours; the system derives one from the Unicode text
    // for a reader that asks, as it does for every Unicode program.
    const auto cp932_bytes = cp932::from_utf8(utf8);

    ClipboardSession clipboard(reinterpret_cast<HWND>(clipboard_owner_));
    if (!clipboard.is_open() || !EmptyClipboard()) return false;
    if (!put_clipboard_data(CF_UNICODETEXT, wide->c_str(), (wide->size() + 1) * sizeof(wchar_t)))
        return false;
    if (cp932_bytes && !put_clipboard_data(CF_TEXT, cp932_bytes->c_str(), cp932_bytes->size() + 1))
        return false;
    const LCID locale = japanese_locale;
    return put_clipboard_data(CF_LOCALE, &locale, sizeof locale);
}

bool Win32Desktop::clear_clipboard() {
    ClipboardSession clipboard(reinterpret_cast<HWND>(clipboard_owner_));
    return clipboard.is_open() && EmptyClipboard();
}

std::optional<std::string> Win32Desktop::clipboard_text() {
    ClipboardSession clipboard(reinterpret_cast<HWND>(clipboard_owner_));
    if (!clipboard.is_open()) return std::nullopt;
    // The system offers CF_UNICODETEXT for any text put on as CF_TEXT too; the fallback is
    // for a clipboard owner that renders only CF_TEXT on request.
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) return read_clipboard_text(CF_UNICODETEXT);
    if (IsClipboardFormatAvailable(CF_TEXT)) return read_clipboard_text(CF_TEXT);
    return std::string();
}

std::uint32_t Win32Desktop::clipboard_sequence() {
    return GetClipboardSequenceNumber();
}

std::uint32_t Win32Desktop::tick_count() {
    return GetTickCount();
}

void Win32Desktop::pump_messages() {
    MSG message;
    for (int handled = 0;
         handled < max_messages_per_pump && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
         ++handled) {
        if (message.message == WM_QUIT) {
            // The program's own message loop must still see the request to quit.
            PostQuitMessage(static_cast<int>(message.wParam));
            quit_pending_ = true;
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Desktop::wait_for_events(std::uint32_t max_ms) {
    // INFINITE would wait for a message that may never come: every wait here is bounded.
    const DWORD ms = std::min<DWORD>(max_ms, INFINITE - 1);
    // A handed-back WM_QUIT counts as input at once; sleeping keeps the wait from spinning.
    if (quit_pending_) {
        Sleep(ms);
        return;
    }
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT) == WAIT_FAILED)
        Sleep(ms); // still no busy loop in the caller
}

} // namespace tessaly
