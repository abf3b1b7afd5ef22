// The substitute host's windows per version, its transport (copy-data or paste) and closing.
#include "platform/cp932.h"
#include "sim_host_test_support.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tessaly::sim {
namespace {

using testing::HostBench;

// Checks the substitute host's windows for each version against version_rows, the options that
// leave windows out, and closing. It also checks the two ways commands arrive: copy-data messages
// to the drawing window on LT 2000 and 2002, and clipboard pastes into the command edit on later
// versions. send picks between them by whether a command edit exists. Further tests cover CP932
// handling on both paths, the clipboard sequence counter and the prompt echoing typed text.
struct VersionRow {
    std::string version;
    std::string today_title;
    std::string drawing_title;
    std::string text_title;
    std::string prompt_class;
    std::string edit_class; // empty: no command edit
    std::string idle_prompt;
    bool command_line_in_text_window;
};

// The table is built once and shared. Versions with an empty edit_class have no command edit, and
// only LT 2014 puts the command line under the text window.
const std::vector<VersionRow>& version_rows() {
    static const std::vector<VersionRow> rows = {
        {"LT 2000", "AutoCAD LT Today", "AutoCAD LT - [Drawing1.dwg]",
         "AutoCAD LT ﾃｷｽﾄ ｳｨﾝﾄﾞｳ - Drawing1.dwg", "Afx:400000:8:10011:0:0", "", "ｺﾏﾝﾄﾞ: ", false},
        {"2002", "AutoCAD Today", "AutoCAD 2002 - [Drawing1.dwg]",
         "AutoCAD ﾃｷｽﾄ ｳｨﾝﾄﾞｳ - Drawing1.dwg", "Afx:400000:8:10011:0:0", "", "ｺﾏﾝﾄﾞ: ", false},
        {"LT 2006", "AutoCAD LT Today", "AutoCAD LT 2006 - [Drawing1.dwg]",
         "AutoCAD LT テキスト ウィンドウ - Drawing1.dwg",
         "Afx:00400000:8:00010011:00000000:00000000", "Afx:00400000:0:00010011:00000000:00000000",
         "コマンド: ", false},
        {"2006", "AutoCAD Today", "AutoCAD 2006 - [Drawing1.dwg]",
         "AutoCAD テキスト ウィンドウ - Drawing1.dwg", "Afx:00400000:8:00010011:00000000:00000000",
         "Afx:00400000:0:00010011:00000000:00000000", "コマンド: ", false},
        {"LT 2014", "AutoCAD LT Today", "Autodesk AutoCAD LT 2014 - [Drawing1.dwg]",
         "AutoCAD LT テキスト ウィンドウ - Drawing1.dwg",
         "Afx:0000000140000000:8:0000000000010003:0000000000000000:0000000000000000",
         "Afx:0000000140000000:0:0000000000010003:0000000000000000:0000000000000000",
         "コマンド: ", true},
    };
    return rows;
}

bool contains(const std::vector<WindowId>& windows, WindowId w) {
    return std::find(windows.begin(), windows.end(), w) != windows.end();
}

TEST(SimHostWindows, EachVersionShowsItsTitlesClassesAndPrompt) {
    for (const VersionRow& row : version_rows()) {
        SCOPED_TRACE(row.version);
        HostBench bench(row.version);
        SimHost& host = *bench.host;
        SimDesktop& desktop = bench.desktop;

        // Z order: the Today decoy, the drawing window, the text window.
        EXPECT_EQ(desktop.top_windows(),
                  (std::vector<WindowId>{host.today_window(), host.drawing_window(),
                                         host.text_window()}));
        EXPECT_EQ(desktop.title(host.today_window()), row.today_title);
        EXPECT_EQ(desktop.title(host.drawing_window()), row.drawing_title);
        EXPECT_EQ(desktop.title(host.text_window()), row.text_title);

        EXPECT_EQ(host.idle_prompt(), row.idle_prompt);
        EXPECT_EQ(desktop.class_name(host.prompt_window()), row.prompt_class);
        EXPECT_EQ(desktop.get_text(host.prompt_window(), 1011), row.idle_prompt);
        EXPECT_EQ(host.prompt(), row.idle_prompt);

        const WindowId command_line =
            row.command_line_in_text_window ? host.text_window() : host.drawing_window();
        const auto children = desktop.descendants(command_line);
        EXPECT_TRUE(contains(children, host.prompt_window()));

        const auto all_children = [&] {
            auto all = desktop.descendants(host.drawing_window());
            const auto more = desktop.descendants(host.text_window());
            all.insert(all.end(), more.begin(), more.end());
            return all;
        }();
        // Counts windows under both top windows whose text is "Marin". The count must be exactly
        // one when a command edit exists and zero otherwise.
        const auto marin = std::count_if(all_children.begin(), all_children.end(), [&](WindowId w) {
            return desktop.get_text(w, 255) == "Marin";
        });
        if (row.edit_class.empty()) {
            EXPECT_EQ(host.command_edit(), 0u);
            EXPECT_EQ(marin, 0);
        } else {
            EXPECT_TRUE(contains(children, host.command_edit()));
            EXPECT_EQ(desktop.class_name(host.command_edit()), row.edit_class);
            EXPECT_EQ(desktop.get_text(host.command_edit(), 255), "Marin");
            EXPECT_EQ(marin, 1);
        }

        // Ordinary visible children, as a real frame has, and only one prompt-like child.
        const auto drawing_children = desktop.descendants(host.drawing_window());
        const auto has_class = [&](std::string_view name) {
            return std::any_of(drawing_children.begin(), drawing_children.end(), [&](WindowId w) {
                return desktop.class_name(w) == name && desktop.is_visible(w);
            });
        };
        EXPECT_TRUE(has_class("ToolbarWindow32"));
        EXPECT_TRUE(has_class("msctls_statusbar32"));
        // Across both trees, exactly one window may show the idle prompt text.
        const auto idle_children =
            std::count_if(all_children.begin(), all_children.end(),
                          [&](WindowId w) { return desktop.get_text(w, 255) == row.idle_prompt; });
        EXPECT_EQ(idle_children, 1);
    }
}

TEST(SimHostWindows, OptionsLeaveOutWindows) {
    {
        SCOPED_TRACE("no Today window");
        HostOptions options;
        options.today_window = false;
        HostBench bench("2006", options);
        EXPECT_EQ(bench.host->today_window(), 0u);
        // With no Today window, only the drawing and text windows are left at the top.
        EXPECT_EQ(bench.desktop.top_windows().size(), 2u);
    }
    {
        SCOPED_TRACE("no command edit on LT 2006");
        HostOptions options;
        options.command_edit = false;
        HostBench bench("LT 2006", options);
        EXPECT_EQ(bench.host->command_edit(), 0u);
        for (WindowId w : bench.desktop.descendants(bench.host->drawing_window()))
            EXPECT_NE(bench.desktop.get_text(w, 255), "Marin");
    }
    {
        SCOPED_TRACE("LT 2014 without a text window: the command line floats, untitled");
        HostOptions options;
        options.text_window = false;
        HostBench bench("LT 2014", options);
        EXPECT_EQ(bench.host->text_window(), 0u);
        EXPECT_FALSE(contains(bench.desktop.descendants(bench.host->drawing_window()),
                              bench.host->prompt_window()));
        const auto tops = bench.desktop.top_windows();
        // Today, drawing, and last an untitled floating window that holds the prompt; close
        // removes all three.
        ASSERT_EQ(tops.size(), 3u);
        EXPECT_EQ(bench.desktop.title(tops.back()), "");
        EXPECT_TRUE(contains(bench.desktop.descendants(tops.back()), bench.host->prompt_window()));
        bench.host->close();
        EXPECT_TRUE(bench.desktop.top_windows().empty());
    }
    {
        SCOPED_TRACE("drawing name in the titles");
        HostOptions options;
        options.drawing_name = "部品.dwg";
        HostBench bench("LT 2006", options);
        EXPECT_EQ(bench.desktop.title(bench.host->drawing_window()),
                  "AutoCAD LT 2006 - [部品.dwg]");
    }
}

TEST(SimHostWindows, UnknownVersionTextGivesTheOldestVersion) {
    HostBench bench("LT 2099");
    // An unrecognised version gets the LT 2000 row's prompt and prompt class.
    EXPECT_EQ(bench.host->idle_prompt(), "ｺﾏﾝﾄﾞ: ");
    EXPECT_EQ(bench.desktop.class_name(bench.host->prompt_window()), "Afx:400000:8:10011:0:0");
}

TEST(SimHostWindows, CloseDestroysEveryWindow) {
    HostBench bench("LT 2014");
    SimHost& host = *bench.host;
    const std::vector<WindowId> windows = {host.today_window(), host.drawing_window(),
                                           host.text_window(), host.prompt_window(),
                                           host.command_edit()};
    host.close();
    for (WindowId w : windows)
        EXPECT_FALSE(bench.desktop.exists(w));
    EXPECT_TRUE(bench.desktop.top_windows().empty());
    EXPECT_TRUE(host.closed());
}

TEST(SimHostWindows, PostedPickAfterTheHostIsGoneDoesNothing) {
    SimDesktop desktop;
    {
        SimHost host(desktop, {});
        host.type("id ");
        // The host goes out of scope while its pick is still posted to the desktop.
        host.queue_pick({1, 2});
    }
    desktop.pump_messages(); // the posted answer finds no host and must not touch it
    SUCCEED();
}

// --- transport

std::string cp932_with_zero(std::string_view utf8) {
    // Dereferences from_utf8's result, so the text must have a CP932 form. The added zero ends the
    // text, as the copy-data reader expects.
    std::string bytes = *cp932::from_utf8(utf8);
    bytes.push_back('\0');
    return bytes;
}

// Sends a command the way each version takes it.
void send(HostBench& bench, std::string_view utf8) {
    SimHost& host = *bench.host;
    // A command edit id of 0 marks the copy-data versions.
    if (host.command_edit() == 0) {
        bench.desktop.copy_data(host.drawing_window(), 1, cp932_with_zero(utf8));
    } else {
        bench.desktop.set_clipboard_text(utf8);
        bench.desktop.paste(host.command_edit());
    }
}

TEST(SimHostTransport, EachVersionTakesItsOwnMessage) {
    for (const std::string& version : testing::all_versions) {
        SCOPED_TRACE(version);
        HostBench bench(version);
        SimHost& host = *bench.host;
        const bool copy_data = version == "LT 2000" || version == "2002";

        // The prompt changes inside the message, before any pump.
        send(bench, "id ");
        EXPECT_EQ(bench.desktop.get_text(host.prompt_window(), 1011), "点を指定: ");
        // Escape cancels the id command, so the next check starts from the idle prompt.
        host.type("\x1b");

        // The other transport is ignored.
        if (copy_data) {
            ASSERT_EQ(host.command_edit(), 0u);
            bench.desktop.set_clipboard_text("id ");
            bench.desktop.paste(host.drawing_window());
        } else {
            bench.desktop.copy_data(host.drawing_window(), 1, cp932_with_zero("id "));
            bench.desktop.copy_data(host.command_edit(), 1, cp932_with_zero("id "));
        }
        // The prompt still being idle shows that the other transport's messages were ignored.
        EXPECT_EQ(host.prompt(), host.idle_prompt());
    }
}

TEST(SimHostTransport, CopyDataIsOnlyTakenWithIdentifierOneAtTheDrawingWindow) {
    HostBench bench("LT 2000");
    SimHost& host = *bench.host;
    bench.desktop.copy_data(host.drawing_window(), 2, cp932_with_zero("id "));
    bench.desktop.copy_data(host.text_window(), 1, cp932_with_zero("id "));
    bench.desktop.copy_data(host.prompt_window(), 1, cp932_with_zero("id "));
    // A wrong identifier, or the text or prompt window as target, is each ignored and adds no
    // history.
    EXPECT_EQ(host.prompt(), "ｺﾏﾝﾄﾞ: ");
    EXPECT_TRUE(host.history().empty());

    // Text without its terminating zero is still taken; what follows a zero is not.
    bench.desktop.copy_data(host.drawing_window(), 1, "id");
    EXPECT_EQ(host.prompt(), "ｺﾏﾝﾄﾞ: id");
    // This is 12 bytes with a zero inside. The space submits the "id" typed before, and "lastpoint
    // " after the zero is dropped, so the host asks for a point.
    bench.desktop.copy_data(host.drawing_window(), 1, std::string(" \0lastpoint ", 12));
    EXPECT_EQ(host.prompt(), "点を指定: ");
}

TEST(SimHostTransport, BytesThatAreNotCp932AreRefusedWithALine) {
    HostBench bench("2002");
    SimHost& host = *bench.host;
    bench.desktop.copy_data(host.drawing_window(), 1, std::string("id \x82\x20\0", 6));
    // The whole message is refused, nothing is typed, and one history line naming CP932 is added.
    EXPECT_EQ(host.prompt(), "ｺﾏﾝﾄﾞ: ");
    ASSERT_EQ(host.history().size(), 1u);
    EXPECT_NE(host.history().back().find("CP932"), std::string::npos);
}

TEST(SimHostTransport, PasteReadsTheClipboardAndNullDoesNothing) {
    HostBench bench("LT 2006");
    SimHost& host = *bench.host;
    bench.desktop.set_clipboard_non_text();
    bench.desktop.paste(host.command_edit());
    bench.desktop.set_clipboard_locked(true);
    bench.desktop.paste(host.command_edit());
    bench.desktop.set_clipboard_locked(false);
    // Neither a non-text clipboard nor a locked one types anything.
    EXPECT_TRUE(host.history().empty());

    bench.desktop.set_clipboard_text("-layer  ");
    bench.desktop.paste(host.command_edit());
    // The first space submits -layer and echoes it into history with the prompt in front.
    EXPECT_EQ(host.history().at(0), "コマンド: -layer");

    const auto before = host.history();
    // A null message posted to the drawing window leaves both history and prompt unchanged.
    bench.desktop.post_null(host.drawing_window());
    bench.pump();
    EXPECT_EQ(host.history(), before);
    EXPECT_EQ(host.prompt(), "コマンド: ");
}

TEST(SimHostTransport, PastesOfThe2006EraAreReadInTheCp932TextFormat) {
    // "é" has no CP932 form: the system's CP932 text of the clipboard has "?" in its place.
    const struct {
        const char* version;
        const char* typed;
    } rows[] = {
        {"LT 2006", "コマンド: id?"},
        {"2006", "コマンド: id?"},
        {"LT 2014", "コマンド: idé"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        HostBench bench(row.version);
        bench.desktop.set_clipboard_text("idé");
        bench.desktop.paste(bench.host->command_edit());
        EXPECT_EQ(bench.host->prompt(), row.typed);
    }
}

TEST(SimDesktopClipboard, EveryChangeMovesTheSequenceNumber) {
    SimDesktop desktop;
    std::uint32_t last = desktop.clipboard_sequence();
    // Compares the counter with the last value seen and stores the new one, so each call reports
    // only what changed since the previous call.
    const auto moved = [&] {
        const std::uint32_t now = desktop.clipboard_sequence();
        return std::exchange(last, now) != now;
    };
    desktop.set_clipboard_text("a");
    EXPECT_TRUE(moved());
    desktop.set_clipboard_text("a"); // the same text is still a write
    EXPECT_TRUE(moved());
    desktop.clear_clipboard();
    EXPECT_TRUE(moved());
    desktop.set_clipboard_non_text();
    EXPECT_TRUE(moved());
    EXPECT_EQ(desktop.clipboard_text(), "");
    EXPECT_FALSE(moved()); // reading is no change
    desktop.set_clipboard_locked(true);
    // While the clipboard is locked the write fails and the counter stays put.
    EXPECT_FALSE(desktop.set_clipboard_text("b"));
    EXPECT_FALSE(moved());
}

TEST(SimHostTransport, PromptShowsWhatIsBeingTyped) {
    HostBench bench("LT 2000");
    SimHost& host = *bench.host;
    host.type("li");
    EXPECT_EQ(bench.desktop.get_text(host.prompt_window(), 1011), "ｺﾏﾝﾄﾞ: li");
    // Each \b removes one typed character, so "li" is erased before -layer is typed.
    host.type("\b\b-layer");
    EXPECT_EQ(host.prompt(), "ｺﾏﾝﾄﾞ: -layer");
    host.type(" ");
    // The space runs -layer, and the prompt switches to that command's options.
    EXPECT_EQ(host.prompt(), "ｵﾌﾟｼｮﾝを入力 [?/作成(M)/設定(S)/新規作成(N)]: ");
}

} // namespace
} // namespace tessaly::sim
