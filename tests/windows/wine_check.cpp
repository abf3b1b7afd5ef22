// Checks that this Windows (Wine in the test runs) is the one the host tests need: ANSI code
// page 932, windows that can be created, and a clipboard that converts CP932 text.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>

namespace {

/// Puts CP932 bytes on the clipboard as CF_TEXT and reads them back as CF_UNICODETEXT.
bool clipboard_converts(HWND owner) {
    const char cp932[] = "\x83\x52\x83\x7d\x83\x93\x83\x68"; // コマンド
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof cp932);
    if (!memory) {
        CloseClipboard();
        return false;
    }
    std::memcpy(GlobalLock(memory), cp932, sizeof cp932);
    GlobalUnlock(memory);
    const bool put = SetClipboardData(CF_TEXT, memory) != nullptr;
    CloseClipboard();
    if (!put || !OpenClipboard(owner)) return false;
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = locked;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text == L"\u30b3\u30de\u30f3\u30c9";
}

} // namespace

int main() {
    const UINT acp = GetACP();
    std::printf("ANSI code page: %u\n", acp);
    HWND window = CreateWindowExW(0, L"STATIC", L"check", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    std::printf("window: %s\n", window ? "created" : "could not be created");
    const bool clipboard = window && clipboard_converts(window);
    std::printf("clipboard CF_TEXT (CP932) to CF_UNICODETEXT: %s\n", clipboard ? "ok" : "wrong");
    if (window) DestroyWindow(window);
    return acp == 932 && window && clipboard ? 0 : 1;
}
