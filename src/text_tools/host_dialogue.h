// The text tools' talks with the host: 取得 of the text acquisition window (both routes) and
// 取得＆引出 of the block leader, on top of the host link. No toolkit: the windows pass their
// options in and show what comes back.
#pragma once

#include "host/host_link.h"
#include "text_tools/text_list.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

/// How a wait for an intermediate prompt ended.
enum class PromptWait {
    found,   ///< a prompt containing the text, other than the idle prompt
    idle,    ///< the host went back to its idle prompt: the command ended without asking
    aborted, ///< Esc, the window closed, or the host went away
};

/// Waits until the prompt contains `part` (and is not the idle prompt). An idle prompt counts
/// as the end only once the prompt has left it or a second has passed, since a host may take
/// typed text a moment after it was sent.
PromptWait wait_for_prompt_part(HostLink& link, Desktop& desktop, std::string_view part);

/// What 取得 did.
struct AcquisitionResult {
    std::string memo;    ///< the memo's text afterwards, lines ended by CR LF
    bool output = false; ///< the output step ran: the clipboard now holds `memo`
    std::string message; ///< a message box to show afterwards; empty for none
};

/// 取得: the checks, then the DXF route (any sort but "選択順") or the listing route.
/// `memo` is the memo's text before; `export_path` the export file beside the program. The
/// clipboard gets the memo when the output step ran.
AcquisitionResult acquire_texts(HostLink& link, Desktop& desktop, const TextToolOptions& options,
                                std::string memo, const std::filesystem::path& export_path);

/// The export path as typed on the host's command line: the short form of its folder when the
/// long form has a space. Nothing when no form can be typed as one input (a space, a control
/// character or a character code page 932 lacks).
std::optional<std::string> typed_export_path(const std::filesystem::path& path);

/// The block leader's options.
struct LeaderOptions {
    bool draw_leader = true; ///< CheckBox1 引出線記入
    bool edit_text = false;  ///< CheckBox2 文字編集
};

/// What 取得＆引出 did.
struct LeaderResult {
    std::string name;    ///< the block name found (Edit1); empty when none
    std::string message; ///< a message box to show; empty for none
};

/// 取得＆引出: lists the picked block, reads its name, draws a quick leader with it at two
/// picked points when asked, optionally edits the leader's text, and copies the name.
LeaderResult run_block_leader(HostLink& link, Desktop& desktop, const LeaderOptions& options);

/// The message when the host is in the middle of a command.
inline constexpr std::string_view host_busy_message =
    "ＡｕｔｏＣＡＤには他のコマンドが入力されています。";

} // namespace tessaly
