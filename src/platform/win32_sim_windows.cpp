// Real windows for simulated ones: creation in the simulated order, texts answered live, and
// the host's messages and clipboard handed across between the two worlds.
#include "platform/win32_sim_windows.h"

#include "platform/cp932.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tessaly {
namespace {

constexpr DWORD poll_ms = 10;
// Ten tries with nine pauses between them: opening gives up after about 180 ms of waiting.
constexpr int clipboard_attempts = 10;
constexpr DWORD clipboard_retry_ms = 20;

HWND as_hwnd(std::uintptr_t value) {
    return reinterpret_cast<HWND>(value);
}

std::uintptr_t as_value(HWND hwnd) {
    return reinterpret_cast<std::uintptr_t>(hwnd);
}

// Malformed UTF-8 becomes U+FFFD rather than failing; empty input or a failed size query gives an
// empty string.
std::wstring widen(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > static_cast<std::size_t>(INT_MAX)) return {};
    const int size = static_cast<int>(utf8.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (units <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
    return wide;
}

/// The text as CP932 bytes; a character CP932 lacks becomes "?", as an ANSI program shows it.
std::string ansi_bytes(std::string_view utf8) {
    // The fallback runs only when the whole conversion fails: continuation bytes are dropped and
    // each lead byte (negative as a signed char) becomes '?', so "aé" gives "a?".
    if (auto bytes = cp932::from_utf8(utf8)) return *bytes;
    std::string bytes;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) bytes += c < 0 ? '?' : c;
    return bytes;
}

LRESULT CALLBACK mirror_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // WM_NCCREATE carries the lpParam given to CreateWindowEx, the owning object; kept in the
    // window's user data, it lets each later message find that object.
    if (message == WM_NCCREATE) {
        // lpCreateParams sits at the same place in the ANSI and the Unicode record.
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, find no pointer yet and get the
    // default procedure of the window's own character set.
    auto* self = reinterpret_cast<Win32SimWindows*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return IsWindowUnicode(hwnd) ? DefWindowProcW(hwnd, message, wparam, lparam)
                                     : DefWindowProcA(hwnd, message, wparam, lparam);
    return self->handle(as_value(hwnd), message, wparam, lparam);
}

/// The clipboard, opened for as long as this object lives.
class OpenedClipboard {
  public:
    explicit OpenedClipboard(HWND owner) {
        for (int attempt = 0; attempt < clipboard_attempts && !open_; ++attempt) {
            if (attempt > 0) Sleep(clipboard_retry_ms);
            open_ = OpenClipboard(owner) != FALSE;
        }
    }
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool is_open() const { return open_; }

  private:
    bool open_ = false;
};

// The caller must have the clipboard open and emptied; on success the block is the clipboard's, on
// any failure it is freed here.
bool put_clipboard(UINT format, const void* data, std::size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return false;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory)) return true;
    GlobalFree(memory);
    return false;
}

} // namespace

Win32SimWindows::Win32SimWindows(SimDesktop& desktop, bool ansi) : desktop_(desktop), ansi_(ansi) {
    // A baseline for simulated_to_clipboard, which writes out only a change from this snapshot, so
    // the clipboard the simulation starts with is never copied out.
    simulated_clip_ = desktop_.clipboard_text();
}

Win32SimWindows::~Win32SimWindows() {
    // Handles are copied out first because DestroyWindow sends WM_DESTROY, whose handler erases
    // from mirrors_; only parentless mirrors are taken, since destroying a parent destroys its
    // children.
    std::vector<std::uintptr_t> windows;
    for (const auto& [hwnd, mirror] : mirrors_)
        if (!GetParent(as_hwnd(hwnd))) windows.push_back(hwnd);
    if (control_) windows.push_back(control_);
    for (const std::uintptr_t hwnd : windows)
        if (IsWindow(as_hwnd(hwnd))) DestroyWindow(as_hwnd(hwnd));
}

bool Win32SimWindows::register_class(const std::string& class_name) {
    // Failures are cached too: a class that cannot be registered is tried once, and its windows
    // are skipped on every later sync.
    if (const auto found = classes_.find(class_name); found != classes_.end()) return found->second;
    bool registered = false;
    if (ansi_) {
        const std::string name = ansi_bytes(class_name);
        WNDCLASSEXA record{};
        record.cbSize = sizeof record;
        record.lpfnWndProc = mirror_proc;
        record.hInstance = GetModuleHandleW(nullptr);
        record.lpszClassName = name.c_str();
        registered = RegisterClassExA(&record) != 0;
    } else {
        const std::wstring name = widen(class_name);
        WNDCLASSEXW record{};
        record.cbSize = sizeof record;
        record.lpfnWndProc = mirror_proc;
        record.hInstance = GetModuleHandleW(nullptr);
        record.lpszClassName = name.c_str();
        registered = RegisterClassExW(&record) != 0;
    }
    classes_[class_name] = registered;
    return registered;
}

void Win32SimWindows::create_real(WindowId simulated, WindowId parent) {
    const std::string class_name = desktop_.class_name(simulated);
    // A window whose class cannot be had here is left out, never created as the system's own
    // class of that name (an MDI client would want its creation record).
    if (!register_class(class_name)) return;
    HWND parent_hwnd = nullptr;
    if (parent) {
        const auto found = real_.find(parent);
        if (found == real_.end()) return;
        parent_hwnd = as_hwnd(found->second);
    }
    const std::string text = desktop_.title(simulated);
    const bool visible = desktop_.is_visible(simulated);
    DWORD style = parent ? WS_CHILD : WS_OVERLAPPEDWINDOW;
    if (visible) style |= WS_VISIBLE;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND hwnd = nullptr;
    // this is the creation parameter that mirror_proc stores at WM_NCCREATE.
    if (ansi_) {
        hwnd = CreateWindowExA(0, ansi_bytes(class_name).c_str(), ansi_bytes(text).c_str(), style,
                               0, 0, 400, 300, parent_hwnd, nullptr, instance, this);
    } else {
        hwnd = CreateWindowExW(0, widen(class_name).c_str(), widen(text).c_str(), style, 0, 0, 400,
                               300, parent_hwnd, nullptr, instance, this);
    }
    if (!hwnd) return;
    // Recorded only after creation returns, so messages during CreateWindowEx get default
    // handling; had_windows_ lets run wait for a first window before it treats none as all closed.
    real_[simulated] = as_value(hwnd);
    mirrors_[as_value(hwnd)] = {simulated, text, visible};
    had_windows_ = true;
}

// WM_GETTEXT is answered live, but a reader that sends no message sees the caption the system
// stores, so that caption is kept equal to the simulated title.
void Win32SimWindows::set_real_text(std::uintptr_t hwnd, const std::string& utf8) {
    if (ansi_)
        SetWindowTextA(as_hwnd(hwnd), ansi_bytes(utf8).c_str());
    else
        SetWindowTextW(as_hwnd(hwnd), widen(utf8).c_str());
}

void Win32SimWindows::sync() {
    std::set<WindowId> alive;
    // descendants() lists the whole subtree; a window's parent is the one it is a direct child
    // of, which is the deepest listed window whose subtree holds it.
    const auto visit = [&](WindowId window, WindowId parent) {
        alive.insert(window);
        if (!real_.count(window)) create_real(window, parent);
        const auto found = real_.find(window);
        if (found == real_.end()) return;
        Mirror& mirror = mirrors_[found->second];
        const std::string text = desktop_.title(window);
        if (text != mirror.text) {
            mirror.text = text;
            set_real_text(found->second, text);
        }
        const bool visible = desktop_.is_visible(window);
        if (visible != mirror.visible) {
            mirror.visible = visible;
            // SW_SHOWNA shows the mirror without activating it, so a sync never takes the
            // foreground.
            ShowWindow(as_hwnd(found->second), visible ? SW_SHOWNA : SW_HIDE);
        }
    };
    for (const WindowId top : desktop_.top_windows()) {
        visit(top, 0);
        const std::vector<WindowId> below = desktop_.descendants(top);
        std::map<WindowId, std::vector<WindowId>> subtree;
        for (const WindowId window : below)
            subtree[window] = desktop_.descendants(window);
        for (const WindowId window : below) {
            WindowId parent = top;
            // Starting above any subtree size lets the first containing subtree win; after that
            // the smallest is the nearest ancestor, as ancestors' subtrees nest. With T over A
            // over B, B lies in A's subtree only, so its parent is A, while A lies in none and
            // keeps T.
            std::size_t smallest = below.size() + 1;
            for (const WindowId other : below) {
                const auto& inside = subtree[other];
                if (std::find(inside.begin(), inside.end(), window) != inside.end() &&
                    inside.size() < smallest) {
                    parent = other;
                    smallest = inside.size();
                }
            }
            // A child listed before its parent finds no real parent in create_real and waits for
            // the next sync.
            visit(window, parent);
        }
    }
    // Collected first because WM_DESTROY erases from real_, which the loop would otherwise still
    // be walking.
    std::vector<std::uintptr_t> gone;
    for (const auto& [simulated, hwnd] : real_)
        if (!alive.count(simulated)) gone.push_back(hwnd);
    for (const std::uintptr_t hwnd : gone) {
        if (IsWindow(as_hwnd(hwnd))) DestroyWindow(as_hwnd(hwnd));
        // A child went with its parent; its WM_DESTROY already dropped it.
        const auto mirror = mirrors_.find(hwnd);
        if (mirror != mirrors_.end()) {
            real_.erase(mirror->second.simulated);
            mirrors_.erase(mirror);
        }
    }
}

std::uint64_t Win32SimWindows::real_window(WindowId simulated) const {
    const auto found = real_.find(simulated);
    return found == real_.end() ? 0 : found->second;
}

void Win32SimWindows::create_control_window(std::string_view class_name, std::uint32_t id,
                                            std::function<void(std::string_view)> handler) {
    const std::wstring name = widen(class_name);
    WNDCLASSEXW record{};
    record.cbSize = sizeof record;
    record.lpfnWndProc = mirror_proc;
    record.hInstance = GetModuleHandleW(nullptr);
    record.lpszClassName = name.c_str();
    RegisterClassExW(&record);
    // control_ is set only after creation, so messages during CreateWindowExW match neither it nor
    // a mirror and get default handling.
    control_id_ = id;
    control_handler_ = std::move(handler);
    // Untitled and hidden: nothing that looks for the host by its titles sees it.
    control_ = as_value(CreateWindowExW(0, name.c_str(), L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), this));
}

void Win32SimWindows::stop_answering(std::uint32_t ms) {
    silence_ms_ = ms;
}

void Win32SimWindows::fall_silent() {
    if (silence_ms_ == 0) return;
    // Reset before the sleep: one stop_answering gives one silence, and later calls return at
    // once.
    const DWORD ms = std::exchange(silence_ms_, 0);
    // The sender of the request is let go first; then this thread answers nothing, exactly
    // as a host busy with something else.
    ReplyMessage(TRUE);
    Sleep(ms);
}

void Win32SimWindows::clipboard_to_simulated(std::uintptr_t owner) {
    std::optional<std::string> text;
    {
        OpenedClipboard clipboard(as_hwnd(owner));
        if (clipboard.is_open()) {
            // Read as the hosts of the CF_TEXT era read it: the system converts Unicode text
            // put on by a Unicode program into the ANSI code page.
            if (HANDLE data = GetClipboardData(CF_TEXT)) {
                const SIZE_T size = GlobalSize(data);
                if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
                    const char* end = std::find(bytes, bytes + size, '\0');
                    text = cp932::to_utf8(std::string_view(bytes, end - bytes));
                    GlobalUnlock(data);
                }
            }
        }
    }
    // Anything unread (clipboard busy, no CF_TEXT, bytes CP932 cannot convert) empties the
    // simulated clipboard rather than leaving old text there.
    if (text)
        desktop_.set_clipboard_text(*text);
    else
        desktop_.clear_clipboard();
    // The snapshot takes in the text just copied over, so it is not written back unless the
    // simulation changes it.
    simulated_clip_ = desktop_.clipboard_text();
}

void Win32SimWindows::simulated_to_clipboard(std::uintptr_t owner) {
    const std::optional<std::string> now = desktop_.clipboard_text();
    if (now == simulated_clip_) return;
    // The snapshot moves on before the clipboard is opened, so a change that cannot be written now
    // is not tried again by later calls.
    simulated_clip_ = now;
    OpenedClipboard clipboard(as_hwnd(owner));
    // EmptyClipboard comes before the text is checked, so an empty or cleared simulated clipboard
    // leaves the real one empty, and it makes owner the clipboard's owner.
    if (!clipboard.is_open() || !EmptyClipboard() || !now || now->empty()) return;
    // CF_TEXT alone, as an ANSI program puts it: Unicode readers get the system's conversion.
    if (const auto bytes = cp932::from_utf8(*now)) {
        put_clipboard(CF_TEXT, bytes->c_str(), bytes->size() + 1);
    } else {
        const std::wstring wide = widen(*now);
        put_clipboard(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    }
}

std::intptr_t Win32SimWindows::default_handling(std::uintptr_t hwnd, unsigned message,
                                                std::uintptr_t wparam, std::intptr_t lparam) {
    return IsWindowUnicode(as_hwnd(hwnd)) ? DefWindowProcW(as_hwnd(hwnd), message, wparam, lparam)
                                          : DefWindowProcA(as_hwnd(hwnd), message, wparam, lparam);
}

std::intptr_t Win32SimWindows::handle(std::uintptr_t hwnd, unsigned message, std::uintptr_t wparam,
                                      std::intptr_t lparam) {
    if (hwnd == control_) {
        if (message == WM_COPYDATA) {
            const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
            if (!record || record->dwData != control_id_ || !control_handler_) return FALSE;
            std::string_view line;
            if (record->lpData)
                line = std::string_view(static_cast<const char*>(record->lpData), record->cbData);
            // Cut at the first zero, so a sender that counted its terminator in cbData gives the
            // same line as one that did not; no data gives an empty line.
            line = line.substr(0, line.find('\0'));
            // The sync comes before fall_silent, so the mirrors already show the handler's effect
            // when the thread stops answering.
            control_handler_(line);
            desktop_.clear_messages();
            sync();
            fall_silent();
            return TRUE;
        }
        return default_handling(hwnd, message, wparam, lparam);
    }
    const auto found = mirrors_.find(hwnd);
    if (found == mirrors_.end()) return default_handling(hwnd, message, wparam, lparam);
    const WindowId simulated = found->second.simulated;
    switch (message) {
        case WM_GETTEXT: {
            // wparam is the buffer size in characters including the zero; a zero size or a null
            // buffer gets nothing written.
            if (wparam == 0 || lparam == 0) return 0;
            const std::string text = desktop_.title(simulated);
            if (ansi_) {
                // Never half a double-byte character.
                std::string bytes = ansi_bytes(cp932::cut_to_bytes(text, wparam - 1));
                if (bytes.size() > wparam - 1) bytes.resize(wparam - 1);
                std::memcpy(reinterpret_cast<char*>(lparam), bytes.c_str(), bytes.size() + 1);
                return static_cast<LRESULT>(bytes.size());
            }
            std::wstring wide = widen(text);
            // With wparam 3 and the title "a" plus one character outside the BMP, widen gives
            // three units; two fit, the lone high surrogate is dropped, and "a" is written,
            // returning 1.
            if (wide.size() > wparam - 1) {
                wide.resize(wparam - 1);
                if (!wide.empty() && IS_HIGH_SURROGATE(wide.back())) wide.pop_back();
            }
            std::memcpy(reinterpret_cast<wchar_t*>(lparam), wide.c_str(),
                        (wide.size() + 1) * sizeof(wchar_t));
            return static_cast<LRESULT>(wide.size());
        }
        case WM_GETTEXTLENGTH: {
            const std::string text = desktop_.title(simulated);
            // Counted in the units WM_GETTEXT copies: CP932 bytes for an ANSI window, UTF-16 units
            // otherwise, without the zero.
            return static_cast<LRESULT>(ansi_ ? ansi_bytes(text).size() : widen(text).size());
        }
        case WM_COPYDATA: {
            const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
            if (!record) return FALSE;
            std::string_view bytes;
            if (record->lpData)
                bytes = std::string_view(static_cast<const char*>(record->lpData), record->cbData);
            // Snapshot first, so the push afterwards writes out only what copy_data changed.
            simulated_clip_ = desktop_.clipboard_text();
            desktop_.copy_data(simulated, static_cast<std::uint32_t>(record->dwData), bytes);
            simulated_to_clipboard(hwnd);
            desktop_.clear_messages();
            // Synced before returning, so a sender waiting on SendMessage finds the new titles
            // when it resumes.
            sync();
            return TRUE;
        }
        case WM_PASTE:
            // The real clipboard goes into the simulation first, so the simulated paste sees what
            // the sender put there.
            clipboard_to_simulated(hwnd);
            desktop_.paste(simulated);
            simulated_to_clipboard(hwnd);
            desktop_.clear_messages();
            sync();
            return 0;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of wparam, hence the mask; the default handling
            // then minimizes the real window too.
            if ((wparam & 0xFFF0) == SC_MINIMIZE) desktop_.minimize(simulated);
            return default_handling(hwnd, message, wparam, lparam);
        case WM_CLOSE:
            return 0; // the host closes its windows itself, never at another program's word
        case WM_DESTROY:
            // Runs for every destroyed mirror, children destroyed along with a parent included.
            real_.erase(simulated);
            mirrors_.erase(found);
            return 0;
        default:
            return default_handling(hwnd, message, wparam, lparam);
    }
}

bool Win32SimWindows::run(std::uint32_t lifetime_ms) {
    const DWORD start = GetTickCount();
    while (!quit_) {
        const DWORD elapsed = GetTickCount() - start;
        // The only false result: the lifetime ran out first.
        if (elapsed >= lifetime_ms) return false;
        // At most poll_ms and never past the lifetime, so the tasks below run about every 10 ms
        // even without messages.
        MsgWaitForMultipleObjects(0, nullptr, FALSE,
                                  std::min<DWORD>(poll_ms, lifetime_ms - elapsed), QS_ALLINPUT);
        MSG message;
        while (!quit_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit_ = true;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // A silence asked for outside the control window's request begins here, after the queue is
        // drained.
        fall_silent();
        // The simulated host's own tasks: scripted picks, timed closing.
        desktop_.pump_messages();
        // Changes the simulated host makes on its own go out with the control window as the
        // clipboard's owner.
        simulated_to_clipboard(control_);
        desktop_.clear_messages();
        sync();
        // had_windows_ keeps the run going until a first mirror exists; after that, none left
        // means the simulated host has closed all its windows.
        if (had_windows_ && real_.empty()) return true;
    }
    return true;
}

} // namespace tessaly
