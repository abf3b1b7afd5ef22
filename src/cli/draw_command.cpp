// `tessaly-cli draw PAGE NAME=VALUE...`: the palette's whole request (capture, idle check, page
// checks, current layer, layer record, generator, insertion) against the substitute host of
// one version on a simulated desktop, answered by scripted picks.
#include "cli/draw_command.h"

#include "base/number.h"
#include "cli/cli_pages.h"
#include "cli/options.h"
#include "draw/draw_request.h"
#include "host/host_link.h"
#include "platform/cp932.h"
#include "platform/recording_desktop.h"
#include "platform/sim_desktop.h"
#include "sim_host/commands.h"
#include "sim_host/dxf_export.h"
#include "sim_host/dxf_reader.h"
#include "sim_host/sim_host.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace tessaly {
namespace {

// One minute of desktop ticks. The event pump asks the link to abort once the host's console
// revision has not changed for longer than this while its prompt is not the idle one.
constexpr std::uint32_t kStillLimitMs = 60000;

// The only values --version accepts, matched as exact strings, so "LT2000" or "lt 2000" is
// refused. Without the option the run uses "LT 2000".
constexpr std::string_view versions[] = {"LT 2000", "LT 2006", "LT 2014", "2002", "2006"};

// What the option words set. An empty optional means the option was not given, and the run later
// fills in its own default: version "LT 2000", current layer "0", and a direction chosen from the
// page's buttons.
struct DrawOptions {
    std::optional<std::string> direction;
    std::optional<std::string> version;
    std::optional<std::string> current_layer;
    std::optional<std::string> settings;
    std::optional<std::string> drawing;
    std::optional<std::string> data;
    std::optional<std::string> output;
    // Each --pick adds one entry in command-line order. The event pump uses them front first, one
    // for each point the host asks for.
    std::vector<std::optional<sim::Point>> picks; // nothing: cancel
    bool typed = false;
};

// Joins the names from cli_pages() with ", " in the order that list gives them. The result goes
// into both the help text and the unknown-page error.
std::string page_names() {
    std::string names;
    for (const CliPage& page : cli_pages())
        names += (names.empty() ? "" : ", ") + std::string(page.name);
    return names;
}

// Every argument mistake ends here with exit code 2 and nothing on standard output. The message is
// followed by the usage line and a pointer to --help.
CliOutcome bad_arguments(const std::string& message) {
    CliOutcome outcome;
    outcome.exit_code = 2;
    outcome.err = "tessaly-cli: " + message +
                  "\n使い方 / Usage: tessaly-cli draw PAGE NAME=VALUE... [options]\n"
                  "詳しくは / see: tessaly-cli draw --help\n";
    return outcome;
}

// Both "cancel" and a bad word return nullopt, so ok is what tells them apart. The text is split
// at its first comma and each half must pass parse_real; "10,2.5" gives {10, 2.5}, while "10" has
// no comma and sets ok to false.
std::optional<sim::Point> parse_pick(std::string_view text, bool& ok) {
    ok = true;
    if (text == "cancel") return std::nullopt;
    const std::size_t comma = text.find(',');
    const auto x =
        comma == std::string_view::npos ? std::nullopt : parse_real(text.substr(0, comma));
    const auto y =
        comma == std::string_view::npos ? std::nullopt : parse_real(text.substr(comma + 1));
    if (!x || !y) {
        ok = false;
        return std::nullopt;
    }
    return sim::Point{*x, *y};
}

// The path is built from a u8string so the UTF-8 argument is not read in a narrow code page. On a
// parse failure the error carries the reader's line number and nothing is added to the drawing. On
// success the tables go in as linetypes, then layers, then blocks, then entities, each table
// before what may refer to it.
std::optional<std::string> load_drawing(const std::string& file, sim::Drawing& drawing) {
    const std::filesystem::path path(std::u8string(file.begin(), file.end()));
    std::ifstream in(path, std::ios::binary);
    if (!in) return "--drawing のファイルを読めません / cannot read the --drawing file: " + file;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const sim::DxfReadResult read = sim::read_dxf(bytes);
    if (!read.content)
        return "--drawing の DXF を読めません / cannot read the --drawing DXF: " + file + ": " +
               std::to_string(read.error.line) + ": " + read.error.message;
    for (const sim::LineType& linetype : read.content->linetypes)
        drawing.add_linetype(linetype);
    for (const sim::Layer& layer : read.content->layers)
        drawing.add_layer(layer);
    for (const sim::Block& block : read.content->blocks)
        drawing.define_block(block);
    for (const sim::Entity& entity : read.content->entities)
        drawing.add_entity(entity);
    return std::nullopt;
}

// A folder of its own for the block files and the coordinate file, removed at the end.
class WorkFolder {
  public:
    // The folder name joins two random_device values. A failure to create it is kept in error_
    // instead of being thrown, and made() reports it.
    WorkFolder() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("tessaly-cli-draw-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path_, error_);
    }
    // Removes the folder and all its contents. Errors are swallowed so the destructor never throws
    // even if files remain.
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so two objects can never remove the same folder.
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    bool made() const { return !error_; }

  private:
    std::filesystem::path path_;
    std::error_code error_;
};

} // namespace

// A backslash is doubled so that a typed two-character "\r" can be told from a carriage return.
// For example, "LINE\r" prints as LINE\r, and "C:\a" prints as C:\\a. Each text ends with LF, so
// an empty text gives an empty line.
std::string typed_listing(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        for (const char c : text) {
            if (c == '\r')
                out += "\\r";
            else if (c == '\n')
                out += "\\n";
            else if (c == '\x1b')
                out += "\\e";
            else if (c == '\\')
                out += "\\\\";
            else
                out += c;
        }
        out += '\n';
    }
    return out;
}

// The page list is filled in from page_names() when the text is built, so it always matches
// cli_pages().
std::string draw_usage() {
    return "使い方 / Usage: tessaly-cli draw PAGE NAME=VALUE... [--direction D] [--version V]\n"
           "       [--current-layer L] [--settings F] [--drawing IN.dxf] [--pick X,Y|cancel]...\n"
           "       [--data FILE] [--typed] [-o OUT.dxf]\n"
           "\n"
           "パレットの作図要求をまるごと内蔵の代替 CAD ホストに対して実行します /\n"
           "runs the palette's whole draw request against the built-in substitute CAD host.\n"
           "\n"
           "  PAGE                 " +
           page_names() +
           "\n"
           "  NAME=VALUE           ページのコントロール (block --help を参照) /\n"
           "                       the page's controls (see block --help)\n"
           "  --direction D        押すボタン: 作図 ↓ ↑ ← → 左上 右上 左下 右下 /\n"
           "                       the button pressed (default 作図, or ↓ where only arrows)\n"
           "  --version V          LT 2000 (既定 / default), LT 2006, LT 2014, 2002, 2006\n"
           "  --current-layer L    ホストの現在層 (無ければ作る、既定 0) /\n"
           "                       the host's current layer, created when missing (default 0)\n"
           "  --settings F         設定ファイル (パレットと同じ読み方) / a settings file\n"
           "  --drawing IN.dxf     先にホストへ読み込む図面 / a drawing loaded first\n"
           "  --pick X,Y|cancel    ホストが点を求めるたびに順に答える (cancel は Esc) /\n"
           "                       answers each point the host asks for, in order\n"
           "  --data FILE          ＸＹ座標 のクリップボードまたはファイルの代わり /\n"
           "                       stands for the ＸＹ座標 page's clipboard or file\n"
           "  --typed              ホストに送った文字列を 1 行ずつ表示 (\\r \\e \\\\) /\n"
           "                       prints every text typed into the host, one a line\n"
           "  -o OUT.dxf           ホストの図面を DXF R12 で保存 / saves the host's drawing\n"
           "\n"
           "終了コード / exit codes: 0 実行した (取り消しを含む) / ran (a cancel included);\n"
           "  1 メッセージで終わった (標準エラー) / a message ended it; 2 引数の誤り / bad "
           "arguments\n";
}

// Every word is scanned for --help first, so help wins over any other mistake in the line, even
// one standing where an option value belongs.
CliOutcome run_draw_command(const std::vector<std::string_view>& args) {
    for (const std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            CliOutcome outcome;
            outcome.out = draw_usage();
            return outcome;
        }
    }
    // The first word must name a page. Everything after it is an option or a NAME=VALUE.
    if (args.empty()) return bad_arguments("ページ名がありません / no page given");
    const CliPage* page = find_cli_page(args[0]);
    if (page == nullptr)
        return bad_arguments("不明なページです / unknown page: \"" + std::string(args[0]) +
                             "\"; ページ / pages: " + page_names());

    DrawOptions options;
    PageArgs page_args;
    // Reads an option's value through take_option_value. That call may advance i past a separate
    // value word, and it returns error text when the value is missing.
    const auto take_value = [&](std::size_t& i, std::string_view option,
                                std::optional<std::string>& slot) {
        return take_option_value(args, i, option, slot);
    };
    // The first bad word stops the run with exit 2. Nothing has been created yet at that point.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::optional<std::string> error;
        std::optional<std::string> pick;
        if (is_option(arg, "--direction")) {
            error = take_value(i, "--direction", options.direction);
        } else if (is_option(arg, "--version")) {
            error = take_value(i, "--version", options.version);
        } else if (is_option(arg, "--current-layer")) {
            error = take_value(i, "--current-layer", options.current_layer);
        } else if (is_option(arg, "--settings")) {
            error = take_value(i, "--settings", options.settings);
        } else if (is_option(arg, "--drawing")) {
            error = take_value(i, "--drawing", options.drawing);
        } else if (is_option(arg, "--data")) {
            error = take_value(i, "--data", options.data);
        } else if (is_option(arg, "--output")) {
            // --output and -o fill the same slot.
            error = take_value(i, "--output", options.output);
        } else if (is_option(arg, "-o")) {
            error = take_value(i, "-o", options.output);
        } else if (is_option(arg, "--pick")) {
            // Each --pick reads into its own fresh slot, so every --pick is kept in order.
            error = take_value(i, "--pick", pick);
            if (!error) {
                bool ok = false;
                options.picks.push_back(parse_pick(*pick, ok));
                if (!ok)
                    error = "--pick は X,Y か cancel です / --pick takes X,Y or cancel: \"" +
                            *pick + "\"";
            }
        } else if (arg == "--typed") {
            // --typed is the only option that takes no value.
            options.typed = true;
        } else if (arg.starts_with("-")) {
            // Any other word starting with "-" is refused, including a NAME=VALUE whose name
            // begins with a dash.
            error = "不明なオプションです / unknown option: " + std::string(arg);
        } else if (const std::size_t equals = arg.find('=');
                   equals != std::string_view::npos && equals > 0) {
            // The check equals > 0 needs a non-empty name, so "=5" is refused. An empty value, as
            // in "径=", is kept.
            page_args.values.push_back({arg.substr(0, equals), arg.substr(equals + 1)});
        } else {
            error = "NAME=VALUE の形で指定して下さい / expected NAME=VALUE: \"" + std::string(arg) +
                    "\"";
        }
        if (error) return bad_arguments(*error);
    }
    // An empty -o value is refused here, before any work is done.
    if (options.output && options.output->empty())
        return bad_arguments("-o のファイル名が空です / -o needs a file name");

    const std::string version = options.version.value_or("LT 2000");
    if (std::find(std::begin(versions), std::end(versions), version) == std::end(versions))
        return bad_arguments("--version は LT 2000, LT 2006, LT 2014, 2002, 2006 のどれかです / "
                             "--version takes LT 2000, LT 2006, LT 2014, 2002 or 2006: \"" +
                             version + "\"");
    // The current layer must pass the simulated host's name rule, convert to CP932 and hold no
    // control character. Its default is "0".
    const std::string current_layer = options.current_layer.value_or("0");
    if (!sim::is_valid_name(current_layer) || !cp932::from_utf8(current_layer) ||
        has_control_character(current_layer))
        return bad_arguments("--current-layer には画層名に使える名前を指定して下さい / "
                             "--current-layer needs a valid layer name: \"" +
                             current_layer + "\"");
    // The settings are loaded before prepare() because the page reads page_args.settings there.
    if (options.settings) {
        if (auto error = load_cli_settings(*options.settings, page_args.settings))
            return bad_arguments(*error);
    }
    page_args.data_file = options.data;

    // The work folder must exist before prepare(), since the coordinate file the page writes lies
    // inside it. Failing to make it gives exit 1, not 2, because the arguments were fine.
    WorkFolder work;
    if (!work.made()) {
        CliOutcome outcome;
        outcome.exit_code = 1;
        outcome.err = "tessaly-cli: 作業フォルダを作れません / cannot make a work folder\n";
        return outcome;
    }
    page_args.coordinate_file = work.path() / "tessaly.csv";

    // prepare() fills the request and the buttons the page offers with these values. Its error
    // text counts as an argument mistake.
    PreparedPage prepared;
    if (auto error = page->prepare(page_args, prepared)) return bad_arguments(*error);
    // Without --direction the run presses "作図" if the page offers it, or "↓" otherwise. Either way
    // the caption must be one of prepared.buttons, and the error lists the ones allowed.
    const std::string caption =
        options.direction.value_or(std::find(prepared.buttons.begin(), prepared.buttons.end(),
                                             "作図") != prepared.buttons.end()
                                       ? "作図"
                                       : "↓");
    if (std::find(prepared.buttons.begin(), prepared.buttons.end(), caption) ==
        prepared.buttons.end()) {
        std::string buttons;
        for (const std::string& b : prepared.buttons)
            buttons += (buttons.empty() ? "" : ", ") + b;
        return bad_arguments("このページで押せるボタンではありません / not a button this page "
                             "offers now: \"" +
                             caption + "\"; --direction: " + buttons);
    }

    // The host and the palette's link on one simulated desktop.
    SimDesktop desktop;
    // The recording desktop wraps the simulated one, so everything the link types into the host is
    // kept for --typed.
    RecordingDesktop recording(desktop);
    sim::HostOptions host_options;
    host_options.version = version;
    host_options.cancel_when_script_empty = false; // the picks below answer every prompt
    sim::SimHost host(desktop, host_options);
    // A --drawing file is loaded first. The current layer is then added and made current on top of
    // it.
    if (options.drawing) {
        if (auto error = load_drawing(*options.drawing, host.drawing()))
            return bad_arguments(*error);
    }
    host.drawing().add_layer({current_layer});
    host.drawing().set_current_layer(current_layer);

    // The link talks to the host only through the recording desktop.
    HostLink link(recording);
    std::string notes;
    // The picks are copied into a deque so each answer can be popped from the front.
    std::deque<std::optional<sim::Point>> picks(options.picks.begin(), options.picks.end());
    // While a pick is being answered, answering is set. A pump call that arrives during that time
    // returns at once instead of answering a second time.
    bool answering = false;
    // Nobody watches this host: a request that leaves it waiting for something no script
    // answers is stopped once its console has stood still for a minute of desktop time.
    std::uint64_t revision = host.console_revision();
    std::uint32_t still_since = desktop.tick_count();
    bool stopped = false;
    desktop.set_event_pump([&] {
        if (host.console_revision() != revision) {
            revision = host.console_revision();
            still_since = desktop.tick_count();
        } else if (!stopped && host.prompt() != host.idle_prompt() &&
                   desktop.tick_count() - still_since > kStillLimitMs) {
            stopped = true;
            notes += "tessaly-cli: ホストが応答しないので要求を止めました / the host stopped "
                     "answering: the request was stopped\n";
            link.request_abort();
        }
        // Nothing is answered unless the host is waiting for a point.
        if (answering || !host.waiting_for_point()) return;
        answering = true;
        // Since cancel_when_script_empty is off, this Esc is what ends a prompt after the picks
        // run out. A note records it on standard error.
        if (picks.empty()) {
            notes +=
                "tessaly-cli: ホストが点を求めましたが --pick が残っていないので Esc を送りました"
                " / the host asked for a point and no --pick was left: it got Esc\n";
            host.cancel_pick();
        } else {
            // A "cancel" entry is stored as nullopt and sends Esc, just as running out of picks
            // does.
            const std::optional<sim::Point> next = picks.front();
            picks.pop_front();
            if (next)
                host.pick(*next);
            else
                host.cancel_pick();
        }
        answering = false;
    });

    // The link is set for the chosen version, takes its LT 2014 delays from the settings file, and
    // looks for block files in the work folder.
    link.apply_target_version(version);
    link.set_lt2014_delays(page_args.settings.lt2014_command_delay_ms,
                           page_args.settings.lt2014_confirm_delay_ms);
    link.set_block_folders({work.path()});
    std::vector<PageMessage> messages;
    // The hooks collect each page message for standard error and capture the host through the
    // link.
    DrawDispatcher dispatcher(
        link, recording,
        DrawRequestHooks{{},
                         [&messages](const PageMessage& message) { messages.push_back(message); },
                         [&link] { return link.capture(); }});
    const DrawOutcome outcome = dispatcher.run(caption, prepared.request);

    // Standard error gets the pump's notes first, then each page message on its own line.
    CliOutcome result;
    result.err = notes;
    for (const PageMessage& message : messages)
        result.err += message.text + "\n";
    // These outcomes exit 0 unless the page gave a message; a cancelled pick therefore still
    // counts as a run. The other outcomes always exit 1 and add their own line.
    switch (outcome) {
        case DrawOutcome::done:
        case DrawOutcome::check_failed:
        case DrawOutcome::refused:
        case DrawOutcome::busy:
        case DrawOutcome::no_answer:
            result.exit_code = messages.empty() ? 0 : 1;
            break;
        case DrawOutcome::not_captured:
        case DrawOutcome::ignored:
            result.exit_code = 1;
            result.err += "tessaly-cli: ホストを捕捉できません / the host could not be captured\n";
            break;
        case DrawOutcome::no_layer:
            result.exit_code = 1;
            result.err += "tessaly-cli: ホストが現在層を答えません / the host did not tell its "
                          "current layer\n";
            break;
        case DrawOutcome::aborted:
            result.exit_code = 1;
            result.err += "tessaly-cli: 要求が中断されました / the request was aborted\n";
            break;
    }
    // The listing holds every text the recording desktop delivered, in order.
    if (options.typed) result.out = typed_listing(recording.delivered());
    // The drawing is saved whatever the outcome. A failed save turns the exit code into 1 and
    // appends the writer's error.
    if (options.output) {
        const std::string& out = *options.output;
        std::string error;
        if (!sim::save_drawing_dxf(host.drawing(),
                                   std::filesystem::path(std::u8string(out.begin(), out.end())),
                                   &error)) {
            result.exit_code = 1;
            result.err +=
                "tessaly-cli: 図面を保存できません / cannot save the drawing: " + error + "\n";
        }
    }
    return result;
}

} // namespace tessaly
