// tessaly-sim-host: the substitute host behind real Win32 windows, for the Windows tests.
// Usage: tessaly-sim-host --version V [--decoys] [--lifetime MS]
// A test program drives it with WM_COPYDATA lines to its hidden control window (class
// "TessalySimHostControl", identifier 0x54534C59): "pick X Y", "cancel", "layer NAME",
// "line X1 Y1 X2 Y2", "hang MS", "close MS", "quit", "state FILE" (writes what the host shows).
#include "platform/arguments.h"
#include "platform/sim_desktop.h"
#include "platform/win32_sim_windows.h"
#include "sim_host/decoy_windows.h"
#include "sim_host/sim_host.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace tessaly;

// The identifier the control window is created with; it is the same value the usage text gives the
// driving test program.
constexpr std::uint32_t control_id = 0x54534C59;
// However a test ends, the host goes after this: nothing can hang a test run.
constexpr std::uint32_t default_lifetime_ms = 60000;
// Upper bound for --lifetime: a request of 900000 is cut to 600000, while any positive value below
// it is taken as given.
constexpr std::uint32_t max_lifetime_ms = 600000;

// Parses the whole text as a double or gives nothing: an empty text, trailing characters such as
// "12ms" and a leading '+' all fail, since from_chars takes no plus sign and every character must
// be consumed.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits on single spaces, skipping a space at the start of what remains, so runs of spaces give
// no empty words: "pick  1 2 " gives "pick", "1", "2". The views point into `line`, which must
// outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    while (!line.empty()) {
        const auto space = line.find(' ');
        if (space != 0) result.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return result;
}

// Owns the simulated desktop, the host on it and the Win32 windows that mirror it; the control
// window's callback hands every command line to control().
class Program {
  public:
    // ansi_ is true for every version but "LT 2014" and is passed on to Win32SimWindows. The real
    // windows are synced only once both batches of decoys and the host's windows exist on
    // desktop_.
    Program(std::string version, bool decoys)
        : desktop_(SimDesktop::Clock::real), ansi_(version != "LT 2014") {
        if (decoys) sim::open_decoy_windows(desktop_);
        host_ = std::make_unique<sim::SimHost>(desktop_, sim::HostOptions{.version = version});
        // Some decoys below the host's windows, some above: no order saves a careless capture.
        if (decoys) sim::open_decoy_windows(desktop_);
        windows_ = std::make_unique<Win32SimWindows>(desktop_, ansi_);
        windows_->sync();
        // The callback captures this, so the Program must not move while the window runs; main
        // keeps it on the stack until run returns.
        windows_->create_control_window("TessalySimHostControl", control_id,
                                        [this](std::string_view line) { control(line); });
    }

    // Runs the Win32 loop for at most lifetime_ms; main turns its result into the exit status, 0
    // or 3.
    bool run(std::uint32_t lifetime_ms) { return windows_->run(lifetime_ms); }

  private:
    // Unknown verbs, wrong word counts and unparsable numbers are dropped with no reply. `rest`
    // keeps the raw text after the verb and one space, so "layer Floor 2" names the layer "Floor
    // 2" where words() would split it.
    void control(std::string_view line) {
        const auto w = words(line);
        if (w.empty()) return;
        const std::string_view verb = w[0];
        const std::string_view rest = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
        if (verb == "pick" && w.size() == 3) {
            const auto x = number(w[1]);
            const auto y = number(w[2]);
            // Both coordinates must parse: "pick 3 x" queues nothing.
            if (x && y) host_->queue_pick({*x, *y});
        } else if (verb == "cancel") {
            host_->queue_cancel();
        } else if (verb == "layer" && !rest.empty()) {
            host_->drawing().add_layer({std::string(rest)});
        } else if (verb == "line" && w.size() == 5) {
            sim::Entity line_entity;
            const auto x1 = number(w[1]), y1 = number(w[2]), x2 = number(w[3]), y2 = number(w[4]);
            // All four coordinates must parse, or no entity is added; fields other than p1 and p2
            // keep the values a default-built Entity has.
            if (!x1 || !y1 || !x2 || !y2) return;
            line_entity.p1 = {*x1, *y1};
            line_entity.p2 = {*x2, *y2};
            host_->drawing().add_entity(line_entity);
        } else if (verb == "hang" && w.size() == 2) {
            if (const auto ms = number(w[1]))
                windows_->stop_answering(static_cast<std::uint32_t>(*ms));
        } else if (verb == "close" && w.size() == 2) {
            const auto ms = number(w[1]);
            // An unparsable delay becomes 0; the close is handed to desktop_'s scheduler instead
            // of being done inside this call.
            desktop_.schedule(ms ? static_cast<std::uint32_t>(*ms) : 0, [this] { host_->close(); });
        } else if (verb == "quit") {
            windows_->quit();
        } else if (verb == "state" && !rest.empty()) {
            // The command's bytes are read as UTF-8 through u8string, so a non-ASCII file name
            // keeps its characters.
            write_state(std::filesystem::path(std::u8string(rest.begin(), rest.end())));
        }
    }

    // One tab-separated record per line: the five host windows by their real counterparts, the
    // idle and current prompts, the current layer, each block name, each entity (kind as an
    // integer, layer, block, p1, p2) and each history line.
    void write_state(const std::filesystem::path& file) {
        std::ostringstream out;
        // 17 significant digits, so every coordinate written reads back as the same double.
        out.precision(17);
        const auto window = [&](const char* name, WindowId simulated) {
            out << "window\t" << name << '\t' << windows_->real_window(simulated) << '\n';
        };
        window("drawing", host_->drawing_window());
        window("text", host_->text_window());
        window("prompt", host_->prompt_window());
        window("edit", host_->command_edit());
        window("today", host_->today_window());
        out << "idle\t" << host_->idle_prompt() << '\n';
        out << "prompt\t" << host_->prompt() << '\n';
        out << "layer\t" << host_->drawing().current_layer() << '\n';
        for (const auto& [name, block] : host_->drawing().blocks())
            out << "block\t" << name << '\n';
        for (const sim::Entity& e : host_->drawing().entities())
            out << "entity\t" << static_cast<int>(e.kind) << '\t' << e.layer << '\t' << e.block
                << '\t' << e.p1.x << '\t' << e.p1.y << '\t' << e.p2.x << '\t' << e.p2.y << '\n';
        for (const std::string& line : host_->history())
            out << "history\t" << line << '\n';
        // Binary mode keeps "\n" from turning into "\r\n" on Windows; trunc replaces an older
        // state file whole.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << out.str();
    }

    // Declared first: host_ and windows_ are both built on desktop_, and members are destroyed in
    // reverse order, so windows_ goes first and desktop_ last.
    SimDesktop desktop_;
    bool ansi_;
    std::unique_ptr<sim::SimHost> host_;
    std::unique_ptr<Win32SimWindows> windows_;
};

} // namespace

int main(int argc, char** argv) {
    // Index 0 is the program name. An option missing its value, such as a final "--version", falls
    // to the bad-argument branch and exits with 2.
    const std::vector<std::string> args = tessaly::program_arguments(argc, argv);
    std::string version = "LT 2000";
    bool decoys = false;
    std::uint32_t lifetime_ms = default_lifetime_ms;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--version" && i + 1 < args.size()) {
            version = args[++i];
        } else if (args[i] == "--decoys") {
            decoys = true;
        } else if (args[i] == "--lifetime" && i + 1 < args.size()) {
            // An unparsable, zero or negative value keeps the 60000 ms default instead of failing.
            const auto ms = number(args[++i]);
            if (ms && *ms > 0)
                lifetime_ms = static_cast<std::uint32_t>(std::min<double>(*ms, max_lifetime_ms));
        } else {
            std::fprintf(stderr, "tessaly-sim-host: 引数が正しくありません / bad argument: %s\n",
                         args[i].c_str());
            return 2;
        }
    }
    Program program(version, decoys);
    // Ended by its own timer: a test that forgot it must not keep it forever.
    return program.run(lifetime_ms) ? 0 : 3;
}
