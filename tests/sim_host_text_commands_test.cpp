// The commands the text tools type: select, list, dxfout and its DXF 2000 export, qleader
// and ddedit, driven as typed text.
#include "ezdxf_audit.h"
#include "sim_host/dxf_export_2000.h"
#include "sim_host_test_support.h"
#include "text_tools/dxf_texts.h"

#include <sstream>

namespace tessaly::sim::testing {
namespace {

namespace fs = std::filesystem;

// Drives the host's text-tool commands as typed text through HostBench. select and list report on
// queued selections in picking order. dxfout writes the selection to a DXF 2000 file, which is
// read back with read_dxf_texts and, where an ezdxf audit can run, also checked by a script.
// mtext_chunks splits long strings on character boundaries. qleader and ddedit are checked per
// version. The text helper builds a 2.5-high text at a point, marked multiline for MTEXT-style
// content with \P breaks.
Entity text(double x, double y, std::string content, bool multiline = false) {
    Entity e;
    e.kind = EntityKind::text;
    e.p1 = {x, y};
    e.height = 2.5;
    e.text = std::move(content);
    e.multiline = multiline;
    return e;
}

TEST(TextToolCommands, SelectCountsAndListPrintsInPickingOrder) {
    HostBench bench;
    bench.host->drawing().add_entity(text(1, 2, "φ10"));
    bench.host->drawing().add_entity(text(3, 4, "A\\PB", true));
    Entity block;
    block.kind = EntityKind::insert;
    block.block = "BOLT";
    bench.host->drawing().add_entity(block);
    bench.run("select all \r");
    EXPECT_EQ(bench.host->history().back(), "選択ｾｯﾄのｵﾌﾞｼﾞｪｸﾄ数: 3");
    // Throws away the history up to this point, so the filter below sees only the listing's lines.
    bench.new_lines();
    // Picks in the reverse of the order the entities were added, and the listing is expected to
    // follow this order: block, multiline text, then text.
    bench.host->queue_selection({2, 1, 0});
    bench.desktop.minimize(bench.host->text_window());
    bench.run("list ");
    EXPECT_FALSE(bench.desktop.is_minimized(bench.host->text_window())); // the listing opened it
    std::vector<std::string> contents;
    for (const std::string& line : bench.new_lines())
        if (line.find("文字 ") != std::string::npos || line.find("内容:") != std::string::npos ||
            line.find("ブロック名") != std::string::npos)
            contents.push_back(line.substr(line.find_first_not_of(' ')));
    EXPECT_EQ(contents,
              (std::vector<std::string>{"ブロック名: \"BOLT\"", "内容:    A\\PB", "文字 φ10"}));
}

TEST(TextToolCommands, DxfOutWritesTheSelectionAsDxf2000) {
    HostBench bench("LT 2006");
    const fs::path folder = fs::temp_directory_path() / "tessaly-sim-dxfout";
    fs::create_directories(folder);
    const fs::path file = folder / "out.dxf";
    Drawing& drawing = bench.host->drawing();
    drawing.add_entity(text(1.123456789, 2, "ねじ M6"));
    std::string long_text;
    for (int i = 0; i < 60; ++i)
        long_text += "行" + std::to_string(i) + "\\P";
    drawing.add_entity(text(5, 6, long_text, true));
    drawing.define_block({"*D1", {text(7, 8, "25.4", true)}});
    Entity dimension;
    dimension.kind = EntityKind::insert;
    dimension.block = "*D1";
    drawing.add_entity(dimension);
    drawing.add_entity(text(9, 9, "not selected"));
    // Selects the two texts and the dimension reference, leaving "not selected" out of the file.
    bench.host->queue_selection({0, 1, 2});
    bench.run("select ");
    // The text after the file name answers the export's prompts. The idle prompt afterwards
    // confirms that every answer was used up.
    bench.run("filedia 0 dxfout " + file.string() + "\ro p  v 2000 16 ");
    EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    EXPECT_NE(bytes.str().find("  0\r\nMTEXT\r\n"), std::string::npos); // right-aligned, CR LF
    EXPECT_NE(bytes.str().find("ANSI_932"), std::string::npos);

    const DxfTexts texts = read_dxf_texts(bytes.str());
    EXPECT_TRUE(texts.problems.empty());
    // The dimension's text comes from its *D1 block, the plain text's x is cut to 1.1234, and the
    // long MTEXT comes back whole.
    const std::vector<DxfTextEntry> expected = {
        {"寸法", "7", "8", "25.4"},
        {"TEXT", "1.1234", "2", "ねじ M6"},
        {"引出", "5", "6", long_text},
    };
    EXPECT_EQ(texts.entries, expected);

    // The external check is optional and is skipped, not failed, when the audit tool or its script
    // cannot run.
    if (const auto why = ezdxf_audit::unavailable()) GTEST_SKIP() << *why;
    const auto run = ezdxf_audit::run_script("dxf_texts_ezdxf.py", {file.string()});
    if (run.skip) GTEST_SKIP() << *run.skip;
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("TEXT|1|1.12346|2|ねじ M6"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("MTEXT|0|7|8|25.4"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("MTEXT|1|5|6|行0\\P行1"), std::string::npos) << run.output;
    fs::remove_all(folder);
}

TEST(TextToolCommands, MtextChunksNeverSplitACharacter) {
    const std::string text(300, 'a');
    // 300 single-byte characters split into 250 and 50.
    EXPECT_EQ(mtext_chunks(text).size(), 2u);
    EXPECT_EQ(mtext_chunks(text)[0].size(), 250u);
    std::string japanese;
    for (int i = 0; i < 200; ++i)
        japanese += "漢";
    const auto chunks = mtext_chunks(japanese);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].size(), 125u * 3); // 125 characters of 2 CP932 bytes each
    // Empty text still gives one chunk, which is empty.
    EXPECT_EQ(mtext_chunks("").size(), 1u);
}

TEST(TextToolCommands, QuickLeaderAndTextEditingByVersion) {
    // On both versions qleader takes two points and one line of text, and leaves a two-vertex
    // leader followed by a multiline text.
    for (const std::string version : {"LT 2006", "LT 2014"}) {
        SCOPED_TRACE(version);
        HostBench bench(version);
        bench.run("_qleader 10,20 30.5,40   名前 A\r\r");
        const auto& entities = bench.host->drawing().entities();
        ASSERT_EQ(entities.size(), 2u);
        EXPECT_EQ(entities[0].vertices.size(), 2u);
        EXPECT_EQ(entities[1].text, "名前 A");
        EXPECT_TRUE(entities[1].multiline);
        EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
        if (version == "LT 2006") {
            // On LT 2006, ddedit on the last entity asks for the new text and stays busy until it
            // gets it.
            bench.run("ddedit l ");
            EXPECT_NE(bench.host->prompt().find(":"), std::string::npos);
            EXPECT_NE(bench.host->prompt(), bench.host->idle_prompt());
            bench.run("新しい\r");
            EXPECT_EQ(bench.host->drawing().entities()[1].text, "新しい");
        } else {
            // On LT 2014 no text is typed. The extra blank entry is what brings the prompt back to
            // idle.
            bench.run("ddedit l  ");
        }
        EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
    }
}

} // namespace
} // namespace tessaly::sim::testing
