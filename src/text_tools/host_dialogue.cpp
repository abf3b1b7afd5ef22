// 取得 and 取得＆引出 against the host.
#include "text_tools/host_dialogue.h"

#include "base/number.h"
#include "dxf/format_real.h"
#include "host/host_text.h"
#include "platform/cp932.h"
#include "platform/short_path.h"
#include "text_tools/dxf_texts.h"

#include <fstream>
#include <sstream>

namespace tessaly {
namespace {

// Polls wait_for_prompt_part between prompt reads; the idle grace is how long the prompt may stay
// idle at the start before the wait gives up.
constexpr std::uint32_t kPollMs = 10;
constexpr std::uint32_t kIdleGraceMs = 1000;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Copies the path's char8_t bytes into a plain string, so messages and the typed path carry UTF-8.
std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// After an abort the host may still be inside our command: cancel it, and let the waits that
// put the host's settings back run again.
void end_host_command(HostLink& link) {
    link.post_command_text("\x1b");
    link.clear_abort();
}

// "filedia 1" after "filedia 0", "qaflags 0" after "qaflags 6": on every way out.
class HostSetting {
  public:
    // The set command goes out at once and its result is not checked, so the restore command is
    // sent on every way out even when setting failed.
    HostSetting(HostLink& link, std::string_view set, std::string_view restore)
        : link_(link), restore_(restore) {
        link_.send_command(set);
    }
    // On an abort the host command is cancelled first, so the restore command is not typed into
    // the aborted command.
    ~HostSetting() {
        if (link_.abort_requested()) end_host_command(link_);
        link_.send_command(restore_);
    }
    // Not copyable, so each set is restored exactly once.
    HostSetting(const HostSetting&) = delete;
    HostSetting& operator=(const HostSetting&) = delete;

  private:
    HostLink& link_;
    std::string restore_;
};

// The host's command history lines; nothing when it could not be had.
std::optional<std::vector<std::string>> history(HostLink& link) {
    return link.read_command_history();
}

// Reads the whole file in binary; nothing when it cannot be opened or a read error sets badbit,
// and an empty file gives an empty string.
std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

// The listing part both tools share: "qaflags 6", "list", "qaflags 0", then the history.
// Nothing when the listing was cancelled, aborted or the history could not be read.
std::optional<std::vector<std::string>> run_listing(HostLink& link, bool& aborted) {
    std::optional<std::vector<std::string>> lines;
    {
        HostSetting qaflags(link, "qaflags 6 ", "qaflags 0 ");
        if (!link.send_command("list ")) aborted = true;
    }
    if (aborted) return std::nullopt;
    lines = history(link);
    if (!lines || history_shows_cancel(*lines, link.idle_prompt())) return std::nullopt;
    return lines;
}

// No lines means no output; a message may come with or without lines.
struct RouteOutcome {
    std::optional<std::vector<std::string>> lines; // for the output step
    std::string message;
};

// Steps in order: select, check a selection was made, check it was not cancelled, delete any old
// export, export with file dialogs off, answer the export prompts, then read, filter and arrange
// the file's texts.
RouteOutcome dxf_route(HostLink& link, const TextToolOptions& options, double tolerance_x,
                       double tolerance_y, const std::filesystem::path& export_path,
                       const std::string& typed_path, Desktop& desktop) {
    RouteOutcome outcome;
    if (!link.send_command("select ")) {
        end_host_command(link);
        return outcome;
    }
    const auto selection = history(link);
    // The first history read shows whether anything was selected, the second whether the command
    // was cancelled.
    if (!selection || !selection_was_made(*selection)) return outcome;
    const auto after = history(link);
    if (!after || history_shows_cancel(*after, link.idle_prompt())) return outcome;
    bool exported = false;
    {
        HostSetting filedia(link, "filedia 0 ", "filedia 1 ");
        std::error_code ec;
        // The old export is removed so a failed export cannot leave a stale file to be read; the
        // exists check, not the error code, tells whether removal worked.
        std::filesystem::remove(export_path, ec);
        if (std::filesystem::exists(export_path, ec)) {
            outcome.message = "ファイル \"" + utf8_of(export_path) + "\" を削除できません。";
            return outcome;
        }
        if (!link.post_command_text("dxfout " + typed_path + "\r")) return outcome;
        exported = true;
        // Before each answer the loop waits for a prompt containing "精度として"; if the host goes idle
        // instead, the export counts as done, while an abort drops it.
        for (const std::string_view answer : {"o p  ", "v 2000 ", "16 "}) {
            const PromptWait wait = wait_for_prompt_part(link, desktop, "精度として");
            if (wait != PromptWait::found) {
                exported = wait != PromptWait::aborted;
                break;
            }
            link.post_command_text(answer);
        }
    }
    // The file-dialog setting has been restored by now, before the file is read.
    if (!exported || link.abort_requested()) return outcome;

    const auto bytes = read_file(export_path);
    if (!bytes) {
        outcome.message = "ファイル \"" + utf8_of(export_path) + "\" を開けません。";
        return outcome;
    }
    const DxfTexts texts = read_dxf_texts(*bytes);
    const std::vector<DxfTextEntry> entries = select_entries(texts.entries, options);
    outcome.lines =
        finish_text_list(entry_lines(entries, options, tolerance_x, tolerance_y), ",", options);
    if (!texts.problems.empty()) {
        outcome.message =
            "書き出されたファイルに読めない文字列があり、その文字は取得していません。";
        // At most the first ten problems are listed, each on its own CR LF line.
        for (std::size_t i = 0; i < texts.problems.size() && i < 10; ++i)
            outcome.message += "\r\n" + texts.problems[i];
    }
    return outcome;
}

RouteOutcome listing_route(HostLink& link, Desktop& desktop, const TextToolOptions& options) {
    RouteOutcome outcome;
    bool aborted = false;
    const auto lines = run_listing(link, aborted);
    std::optional<std::vector<std::string>> texts;
    if (lines) texts = parse_list_output(*lines, link.idle_prompt(), options);
    // The text window is minimized whether the listing was aborted or not.
    desktop.minimize(link.host_text_window());
    if (aborted) return outcome;
    // Reached when the listing gave no lines without an abort, or the parser returned nothing.
    if (!texts) {
        outcome.message = "選択された数が多すぎて表示できません。";
        return outcome;
    }
    outcome.lines = finish_text_list(std::move(*texts), "", options);
    return outcome;
}

} // namespace

// Polls every kPollMs. Returns found for a non-idle prompt containing `part`; idle once the prompt
// comes back to idle after leaving it, or after staying idle kIdleGraceMs from the start (a host
// that never leaves idle returns after 1000 ms). The abort check follows each sleep.
PromptWait wait_for_prompt_part(HostLink& link, Desktop& desktop, std::string_view part) {
    const std::uint32_t start = desktop.tick_count();
    bool left_idle = false;
    for (;;) {
        const std::string prompt = link.read_prompt();
        const bool idle = prompt == link.idle_prompt();
        if (!idle && contains(prompt, part)) return PromptWait::found;
        if (!idle)
            left_idle = true;
        else if (left_idle || desktop.tick_count() - start >= kIdleGraceMs)
            return PromptWait::idle;
        link.wait_ms(kPollMs);
        if (link.abort_requested()) return PromptWait::aborted;
    }
}

// A path with a space gets its folder replaced by the short path form, keeping the file name; if
// that fails the space stays and the host-word check decides.
std::optional<std::string> typed_export_path(const std::filesystem::path& path) {
    std::string text = utf8_of(path);
    if (contains(text, " ")) {
        if (const auto folder = short_path(path.parent_path()))
            text = utf8_of(*folder / path.filename());
    }
    // Rejected when empty, not a single host word, or not convertible to code page 932.
    if (text.empty() || !is_safe_host_word(text) || !cp932::from_utf8(text)) return std::nullopt;
    return text;
}

AcquisitionResult acquire_texts(HostLink& link, Desktop& desktop, const TextToolOptions& options,
                                std::string memo, const std::filesystem::path& export_path) {
    AcquisitionResult result;
    result.memo = std::move(memo);
    // Every check before the operation needs no host, so these messages leave the host and memo
    // untouched.
    if (!options.text && !options.leader && !options.dimension) {
        result.message = "対象が選択されていません。";
        return result;
    }
    const bool listing = options.sort == "選択順";
    const bool table = options.sort == "表形式";
    // Tolerances are required only for 表形式; otherwise an unparsable one becomes 1 for the DXF
    // route.
    const auto tolerance_x = parse_real(options.tolerance_x);
    const auto tolerance_y = parse_real(options.tolerance_y);
    if (table && (!tolerance_x || !tolerance_y)) {
        result.message = "横ずれ／縦ずれを入力して下さい。";
        return result;
    }
    std::string typed_path;
    if (!listing) {
        const auto typed = typed_export_path(export_path);
        if (!typed) {
            result.message = "書き出し先 \"" + utf8_of(export_path) +
                             "\" は空白などを含むため、コマンドラインに入力できません。";
            return result;
        }
        typed_path = *typed;
    }
    RouteOutcome outcome;
    {
        HostLink::Operation operation(link);
        // A host not at its idle prompt is left alone; the memo is kept as it was.
        if (link.read_prompt() != link.idle_prompt()) {
            result.message = std::string(host_busy_message);
            return result;
        }
        // The memo is cleared only after the host was found idle.
        if (!options.append) result.memo.clear();
        desktop.bring_to_foreground(link.host_main_window());
        outcome = listing ? listing_route(link, desktop, options)
                          : dxf_route(link, options, tolerance_x.value_or(1),
                                      tolerance_y.value_or(1), export_path, typed_path, desktop);
    }
    // The operation gave the user's clipboard back; the output replaces it now.
    result.message = std::move(outcome.message);
    // The clipboard is set only when a route produced lines; a message alone leaves it as the
    // operation restored it.
    if (outcome.lines) {
        result.memo = memo_with(std::move(result.memo), *outcome.lines);
        result.output = true;
        desktop.set_clipboard_text(result.memo);
    }
    return result;
}

// Lists the selection to get a block name, then, when wanted, picks two points and draws a quick
// leader labelled with that name, optionally opening the text edit.
LeaderResult run_block_leader(HostLink& link, Desktop& desktop, const LeaderOptions& options) {
    LeaderResult result;
    {
        HostLink::Operation operation(link);
        if (link.read_prompt() != link.idle_prompt()) {
            result.message = std::string(host_busy_message);
            return result;
        }
        desktop.bring_to_foreground(link.host_main_window());
        bool aborted = false;
        const auto lines = run_listing(link, aborted);
        if (lines) result.name = block_name_from_listing(*lines, link.idle_prompt());
        desktop.minimize(link.host_text_window());
        // The name must be non-empty and pass the host-text check before it is typed into the
        // command.
        if (!aborted && !result.name.empty() && options.draw_leader &&
            is_safe_host_text(result.name)) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (link.pick_point("", x1, y1) && link.pick_point("", x2, y2)) {
                const bool drawn = link.send_command(
                    "_qleader " + format_real(x1) + "," + format_real(y1) + " " + format_real(x2) +
                    "," + format_real(y2) + "   " + result.name + "\r\r");
                if (!drawn) {
                    end_host_command(link);
                } else if (options.edit_text) {
                    const std::string& version = link.target_version();
                    // For these two target versions ddedit is posted and the wait for a prompt
                    // containing ":" decides whether to confirm with Enter or cancel on abort;
                    // other versions send the command in one go.
                    if (version == "LT 2006" || version == "2006") {
                        link.post_command_text("ddedit l ");
                        const PromptWait wait = wait_for_prompt_part(link, desktop, ":");
                        if (wait == PromptWait::found)
                            link.send_command("\r");
                        else if (wait == PromptWait::aborted)
                            end_host_command(link);
                    } else {
                        link.send_command("ddedit l  ");
                    }
                }
            } else if (link.abort_requested()) {
                end_host_command(link);
            }
        }
    }
    // Copied after the operation gave the user's clipboard back; an empty name copies nothing.
    if (!result.name.empty()) desktop.set_clipboard_text(result.name);
    return result;
}

} // namespace tessaly
