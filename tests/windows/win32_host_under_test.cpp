// The behaviour tests' host as its own program behind real Win32 windows (tessaly-sim-host.exe
// beside this test program), reached through the Win32 desktop like the real host.
#include "host_under_test.h"
#include "platform/cp932.h"
#include "platform/win32_desktop.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tessaly::testing {
namespace {

// Every control line carries this value in dwData, and the host's control window must expect the
// same value.
constexpr ULONG_PTR control_id = 0x54534C59;
// How long start waits for the host's control window to appear.
constexpr DWORD start_timeout_ms = 20000;
// Upper bound for each control message, so a host that stops answering cannot block a test
// forever.
constexpr DWORD control_timeout_ms = 10000;
// Longer than any test; the host ends itself after it even if this program dies first.
constexpr const wchar_t* host_lifetime_ms = L"120000";

// Converts in two passes: the first call returns the needed length, and the second fills the
// buffer. Empty input returns early because a zero-length conversion fails in MultiByteToWideChar.
std::wstring widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
    return wide;
}

// The folder of this test program, where tessaly-sim-host.exe is expected.
std::filesystem::path program_folder() {
    wchar_t buffer[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::filesystem::path(buffer).parent_path();
}

struct Search {
    DWORD process_id;
    HWND found;
};

// The EnumWindows callback. It returns FALSE to stop enumerating at the first top-level window of
// the host process with the control class, and TRUE to go on.
BOOL CALLBACK find_control(HWND hwnd, LPARAM lparam) {
    auto* search = reinterpret_cast<Search*>(lparam);
    wchar_t name[64] = {};
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process == search->process_id && GetClassNameW(hwnd, name, 64) &&
        std::wstring_view(name) == L"TessalySimHostControl") {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Splits at tabs. There is always at least one field, "" gives {""}, and adjacent tabs give empty
// fields. On the last field, tab is npos, so the substring runs to the end.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

class Win32HostUnderTest final : public HostUnderTest {
  public:
    // CreateProcessW needs a writable command buffer, hence command.data(). The loop polls for the
    // control window. The 20 ms wait doubles as a check that the host has exited early. The
    // unsigned tick subtraction stays correct across a wrap.
    bool start(const HostStart& start) {
        const std::filesystem::path exe = program_folder() / L"tessaly-sim-host.exe";
        std::wstring command = L"\"" + exe.wstring() + L"\" --version \"" + widen(start.version) +
                               L"\" --lifetime " + host_lifetime_ms;
        if (start.decoys) command += L" --decoys";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(exe.wstring().c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, &startup, &process_))
            return false;
        CloseHandle(process_.hThread);
        const DWORD begin = GetTickCount();
        while (GetTickCount() - begin < start_timeout_ms) {
            Search search{process_.dwProcessId, nullptr};
            EnumWindows(find_control, reinterpret_cast<LPARAM>(&search));
            if (search.found) {
                control_ = search.found;
                return true;
            }
            if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) return false;
        }
        return false;
    }

    // Abort threads are joined first because they hold a reference to a link. The host is then
    // asked to quit, given 5 s, and terminated if it is still running.
    ~Win32HostUnderTest() override {
        for (std::thread& thread : threads_)
            thread.join();
        if (!process_.hProcess) return;
        if (control_) control("quit");
        if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
        if (!state_file_.empty()) std::filesystem::remove(state_file_);
    }

    Desktop& desktop() override { return desktop_; }

    // Asks the host to write its state to a file named after its process id, then parses it. The
    // first tab-separated field is the key, and rest is everything after the first tab, so values
    // may contain tabs. Unknown keys and wrong field counts are skipped.
    HostView view() override {
        if (state_file_.empty()) {
            state_file_ =
                std::filesystem::temp_directory_path() /
                (L"tessaly-host-state-" + std::to_wstring(process_.dwProcessId) + L".txt");
        }
        const std::u8string path = state_file_.u8string();
        control("state " + std::string(path.begin(), path.end()));
        HostView v;
        std::ifstream in(state_file_, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            const std::vector<std::string> f = split(line);
            const std::string rest = f.size() > 1 ? line.substr(f[0].size() + 1) : "";
            if (f[0] == "window" && f.size() == 3) {
                const WindowId id = std::stoull(f[2]);
                if (f[1] == "drawing") v.drawing_window = id;
                if (f[1] == "text") v.text_window = id;
                if (f[1] == "prompt") v.prompt_window = id;
                if (f[1] == "edit") v.command_edit = id;
                if (f[1] == "today") v.today_window = id;
            } else if (f[0] == "idle") {
                v.idle_prompt = rest;
            } else if (f[0] == "prompt") {
                v.prompt = rest;
            } else if (f[0] == "layer") {
                v.current_layer = rest;
            } else if (f[0] == "block") {
                v.blocks.push_back(rest);
            } else if (f[0] == "history") {
                v.history.push_back(rest);
            } else if (f[0] == "entity" && f.size() == 8) {
                sim::Entity e;
                e.kind = static_cast<sim::EntityKind>(std::stoi(f[1]));
                e.layer = f[2];
                e.block = f[3];
                e.p1 = {std::stod(f[4]), std::stod(f[5])};
                e.p2 = {std::stod(f[6]), std::stod(f[7])};
                v.entities.push_back(e);
            }
        }
        return v;
    }

    void queue_pick(sim::Point point) override {
        std::ostringstream line;
        // Precision 17 lets each double survive the trip through text unchanged.
        line.precision(17);
        line << "pick " << point.x << ' ' << point.y;
        control(line.str());
    }
    void queue_cancel() override { control("cancel"); }
    void add_layer(const std::string& name) override { control("layer " + name); }
    void add_line(sim::Point from, sim::Point to) override {
        std::ostringstream line;
        line.precision(17);
        line << "line " << from.x << ' ' << from.y << ' ' << to.x << ' ' << to.y;
        control(line.str());
    }
    void stop_answering(std::uint32_t ms) override {
        // The host lets this request go, then falls silent.
        control("hang " + std::to_string(ms));
    }
    void close_after(std::uint32_t ms) override { control("close " + std::to_string(ms)); }
    // The thread keeps a reference to link until it fires, and the destructor joins it, so link
    // must outlive this object.
    void abort_after(HostLink& link, std::uint32_t ms) override {
        threads_.emplace_back([&link, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            link.request_abort();
        });
    }

  private:
    // Sends the line with its terminating NUL (size + 1) by WM_COPYDATA. The reply and any timeout
    // are ignored, so a failed control line goes unnoticed here.
    void control(const std::string& line) {
        COPYDATASTRUCT record{};
        record.dwData = control_id;
        record.cbData = static_cast<DWORD>(line.size() + 1);
        record.lpData = const_cast<char*>(line.c_str());
        DWORD_PTR result = 0;
        SendMessageTimeoutW(control_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record),
                            SMTO_ABORTIFHUNG, control_timeout_ms, &result);
    }

    Win32Desktop desktop_;
    PROCESS_INFORMATION process_{};
    HWND control_ = nullptr;
    // Created on the first view call and removed by the destructor.
    std::filesystem::path state_file_;
    // One thread per abort_after call, all joined in the destructor.
    std::vector<std::thread> threads_;
};

} // namespace

// On a failed start, the object is destroyed here, and its destructor ends a host process that
// started but never showed its control window.
std::unique_ptr<HostUnderTest> start_host_under_test(const HostStart& start) {
    auto host = std::make_unique<Win32HostUnderTest>();
    if (!host->start(start)) return nullptr;
    return host;
}

} // namespace tessaly::testing
