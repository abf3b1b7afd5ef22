// Block insertion through the substitute host's command line, as the palette types it:
// "-insert" of a DXF file, "_explode l", "-purge b"; broken files end the command cleanly.
#include "dxf/dxf_writer.h"
#include "sim_host_test_support.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace tessaly::sim {
namespace {

using testing::colour_layer;
using testing::HostBench;
using testing::TempFolder;

// Writes the block as "<name>.dxf" and returns the path.
std::string write_block(const TempFolder& folder, const std::string& name, const DxfBlock& block) {
    // The block takes its name from the file's stem, so name is the block name the tests look up.
    return folder.write(name + ".dxf", *dxf_file_cp932(block));
}

// The palette's insertion text: path, scale 1, the angle, the point text.
std::string insert_text(const std::string& path, int angle, const std::string& point = "") {
    // The \r after the path ends the block name, and s 1 and r <angle> answer the scale and
    // rotation options. Any point text is typed before the final \r; without it, the insertion
    // point comes from a queued pick. Example: ("/t/a.dxf", 90) gives "-insert /t/a.dxf\r s 1 r
    // 90\r".
    return "-insert " + path + "\r s 1 r " + std::to_string(angle) + point + "\r";
}

void expect_point(Point actual, Point expected) {
    // The tolerance absorbs rounding in the sines and cosines used to turn entities.
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(SimHostInsert, ExplodedElementLandsTurnedAtThePickAndThePurgeRemovesTheBlock) {
    TempFolder folder;
    DxfBlock block(colour_layer());
    block.line("太", 0, 0, 10, 0);
    const std::string path = write_block(folder, "cntrline_test", block);

    // Every host version is driven the same way; only the spelling of the prompts differs.
    for (const std::string& version : testing::all_versions) {
        SCOPED_TRACE(version);
        HostBench bench(version);
        SimHost& host = *bench.host;
        // The queued pick answers the insertion point prompt, so the reference lands at (100, 50).
        host.queue_pick({100, 50});
        bench.run(insert_text(path, 90));
        EXPECT_EQ(host.prompt(), host.idle_prompt());
        // Versions whose idle prompt is in half-width katakana also echo the block-name prompt in
        // half-width.
        const bool half = host.idle_prompt() == "ｺﾏﾝﾄﾞ: ";
        // The first history line echoes the idle prompt, the command, the block-name prompt and
        // the typed path.
        EXPECT_EQ(host.history().front(), host.idle_prompt() + "-insert " +
                                              (half ? "ﾌﾞﾛｯｸ" : "ブロック") +
                                              "名を入力 または [?]: " + path);
        ASSERT_EQ(host.drawing().entities().size(), 1u);
        EXPECT_EQ(host.drawing().entities()[0].kind, EntityKind::insert);
        EXPECT_EQ(host.drawing().entities()[0].block, "cntrline_test");

        // Explodes the last entity, the reference, and the extra \r ends the command. The purge
        // then removes the now unreferenced block, answering n to the question that follows.
        bench.run("_explode l\r\r");
        bench.run("-purge b cntrline_test\rn\r");
        const auto& entities = host.drawing().entities();
        ASSERT_EQ(entities.size(), 1u);
        EXPECT_EQ(entities[0].kind, EntityKind::line);
        EXPECT_EQ(entities[0].layer, "外形線");
        // The block's line (0, 0)-(10, 0) turned 90 degrees becomes (0, 0)-(0, 10). Shifted to the
        // pick, it is (100, 50)-(100, 60).
        expect_point(entities[0].p1, {100, 50});
        expect_point(entities[0].p2, {100, 60});
        EXPECT_EQ(host.drawing().find_block("cntrline_test"), nullptr);
        // Purging the block leaves the layer that its exploded line uses.
        EXPECT_NE(host.drawing().find_layer("外形線"), nullptr);
        EXPECT_EQ(host.prompt(), host.idle_prompt());
        // Neither spelling of cancel may appear in any history line.
        for (const std::string& line : host.history()) {
            EXPECT_EQ(line.find("ｷｬﾝｾﾙ"), std::string::npos) << line;
            EXPECT_EQ(line.find("キャンセル"), std::string::npos) << line;
        }
    }
}

TEST(SimHostInsert, ExplodePlacesEveryKindOfEntity) {
    struct Row {
        const char* name;
        std::function<void(DxfBlock&)> draw;
        int angle;
        std::function<void(const Entity&)> check;
    };
    const std::vector<Row> rows = {
        {"line at 0", [](DxfBlock& b) { b.line("太", 0, 0, 10, 0); }, 0,
         [](const Entity& e) {
             // (10, 0) at 0 degrees is simply shifted by the pick (100, 50).
             expect_point(e.p2, {110, 50});
         }},
        {"line at 180", [](DxfBlock& b) { b.line("太", 0, 0, 10, 0); }, 180,
         [](const Entity& e) {
             // (10, 0) turned 180 degrees is (-10, 0); adding (100, 50) gives (90, 50).
             expect_point(e.p2, {90, 50});
         }},
        {"line at 270", [](DxfBlock& b) { b.line("太", 0, 0, 10, 0); }, 270,
         [](const Entity& e) {
             // At 270 degrees (10, 0) becomes (0, -10), giving (100, 40).
             expect_point(e.p2, {100, 40});
         }},
        {"circle", [](DxfBlock& b) { b.circle("細", 0, -5, 2); }, 90,
         [](const Entity& e) {
             // The centre (0, -5) turned 90 degrees is (5, 0), giving (105, 50). The radius and
             // the layer's colour are unchanged.
             expect_point(e.p1, {105, 50});
             EXPECT_EQ(e.radius, 2);
             EXPECT_EQ(e.colour, 3);
         }},
        {"arc angles turn", [](DxfBlock& b) { b.arc("破", 0, 0, 3, 0, 90); }, 90,
         [](const Entity& e) {
             // The rotation is added to both angles, so 0-90 becomes 90-180.
             EXPECT_EQ(e.start_angle, 90);
             EXPECT_EQ(e.end_angle, 180);
             EXPECT_EQ(e.linetype, "HIDDEN");
         }},
        {"polyline",
         [](DxfBlock& b) {
             const std::vector<double> x = {0, 0}, y = {0, -10};
             b.polyline("中", x, y, false);
         },
         90,
         [](const Entity& e) {
             ASSERT_EQ(e.vertices.size(), 2u);
             // (0, -10) turned 90 degrees is (10, 0), giving (110, 50).
             expect_point(e.vertices[1], {110, 50});
             EXPECT_EQ(e.linetype, "CENTER");
         }},
        {"right-aligned text turns", [](DxfBlock& b) { b.text("文字", "右", 0, -4, "2.5", "A"); },
         90,
         [](const Entity& e) {
             EXPECT_TRUE(e.right_aligned);
             // The alignment point (0, -4) turns to (4, 0) and lands at (104, 50). The text's own
             // rotation becomes the insert angle.
             expect_point(e.p2, {104, 50});
             EXPECT_EQ(e.rotation, 90);
             EXPECT_EQ(e.height, 2.5);
         }},
        {"point", [](DxfBlock& b) { b.point("点", 1, 2); }, 180,
         [](const Entity& e) {
             // (1, 2) turned 180 degrees is (-1, -2), giving (99, 48).
             expect_point(e.p1, {99, 48});
         }},
    };
    TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DxfBlock block(colour_layer());
        row.draw(block);
        const std::string path = write_block(folder, "element", block);
        // Each row gets a fresh host, so the rewritten element.dxf is read anew and no earlier
        // definition is reused.
        HostBench bench("LT 2006");
        bench.host->queue_pick({100, 50});
        bench.run(insert_text(path, row.angle));
        bench.run("_explode l\r\r");
        const auto& entities = bench.host->drawing().entities();
        ASSERT_EQ(entities.size(), 1u);
        row.check(entities[0]);
    }
}

TEST(SimHostInsert, WithoutExplodeTheReferenceStaysOnTheCurrentLayer) {
    TempFolder folder;
    DxfBlock block(colour_layer());
    block.line("太", 0, 0, 10, 0);
    const std::string path = write_block(folder, "label", block);
    HostBench bench("LT 2014");
    SimHost& host = *bench.host;
    host.drawing().add_layer({"注記", 2, "CONTINUOUS"});
    host.drawing().set_current_layer("注記");
    // The typed point " 3,4" takes the place of a pick.
    bench.run(insert_text(path, 270, " 3,4"));
    ASSERT_EQ(host.drawing().entities().size(), 1u);
    const Entity& reference = host.drawing().entities()[0];
    EXPECT_EQ(reference.kind, EntityKind::insert);
    // The reference takes the current layer, not a layer from the block's content.
    EXPECT_EQ(reference.layer, "注記");
    EXPECT_EQ(reference.rotation, 270);
    EXPECT_EQ(reference.scale, 1);
    expect_point(reference.p1, {3, 4});
    EXPECT_NE(host.drawing().find_block("label"), nullptr);

    // Purging a referenced block removes nothing.
    bench.run("-purge b label\rn\r");
    EXPECT_NE(host.drawing().find_block("label"), nullptr);
    // The purge reports that there was nothing unreferenced to remove.
    EXPECT_TRUE(bench.history_has("名前削除する未参照のオブジェクトはありません。"));
}

TEST(SimHostInsert, InsertionPointOptions) {
    TempFolder folder;
    DxfBlock first(colour_layer());
    first.line("太", 0, 0, 10, 0);
    const std::string path = write_block(folder, "part", first);

    HostBench bench("LT 2006");
    SimHost& host = *bench.host;
    // Enter is ignored at the insertion point; scale 2; base point (10, 0); a typed point.
    bench.run("-insert " + path + "\r\r s 2 b 10,0 q 0,0 ");
    EXPECT_TRUE(bench.history_has("点、またはオプション キーワードが必要です。"));
    ASSERT_EQ(host.drawing().entities().size(), 1u);
    const Entity& reference = host.drawing().entities()[0];
    EXPECT_EQ(reference.scale, 2);
    // With base (10, 0) at scale 2 inserted at (0, 0), the reference point is (0, 0) - 2 × (10, 0)
    // = (-20, 0).
    expect_point(reference.p1, {-20, 0});

    // Naming a defined block uses it; a redefinition from a file replaces it silently.
    DxfBlock second(colour_layer());
    second.circle("太", 0, 0, 1);
    write_block(folder, "part", second);
    // PART in capitals finds the block defined as part. The existing definition is used even
    // though the file now holds a circle.
    bench.run("-insert PART 1,1 ");
    EXPECT_EQ(host.drawing().find_block("part")->entities[0].kind, EntityKind::line);
    // Giving the path again reads the file and replaces the definition.
    bench.run("-insert " + path + "\r1,1 ");
    EXPECT_EQ(host.drawing().find_block("part")->entities[0].kind, EntityKind::circle);
    // There are three references, one from each of the three inserts.
    EXPECT_EQ(host.drawing().entities().size(), 3u);
}

TEST(SimHostInsert, CancelledPickLeavesTheDefinitionForThePurge) {
    TempFolder folder;
    DxfBlock block(colour_layer());
    block.line("太", 0, 0, 10, 0);
    const std::string path = write_block(folder, "gone", block);
    HostBench bench("2002");
    SimHost& host = *bench.host;
    bench.run(insert_text(path, 0)); // no scripted pick: the prompt is cancelled
    // The cancelled prompt is the last history line, in this version's half-width spelling.
    EXPECT_EQ(host.history().back(),
              "挿入位置を指定 または [基点(B)/尺度(S)/X/Y/Z/回転(R)]: *ｷｬﾝｾﾙ*");
    EXPECT_TRUE(host.drawing().entities().empty());
    // The definition read from the file stays even though no reference was made.
    EXPECT_NE(host.drawing().find_block("gone"), nullptr);
    bench.run("-purge b gone\rn\r");
    EXPECT_EQ(host.drawing().find_block("gone"), nullptr);
    EXPECT_TRUE(bench.history_has("ﾌﾞﾛｯｸ \"gone\" を削除しています。"));
}

TEST(SimHostInsert, BrokenOrMissingFilesEndTheCommandWithAnErrorAndNoBlock) {
    struct Row {
        const char* name;
        std::string file_name;
        std::optional<std::string> bytes; // nothing: the file is not written
        std::string says;
    };
    const std::vector<Row> rows = {
        {"missing file", "missing.dxf", std::nullopt, "が見つかりません"},
        {"empty file", "empty.dxf", std::string(), "空のファイル"},
        {"odd group count", "odd.dxf", std::string("  0\r\nSECTION\r\n  2\r\n"), "値の行"},
        {"non-numeric code", "code.dxf", std::string("zero\r\nSECTION\r\n"), "整数ではありません"},
        {"bad number", "number.dxf",
         std::string("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\nx\r\n"),
         "数値ではありません"},
        {"not CP932", "bytes.dxf", std::string("  0\r\nSECTION\r\n  2\r\n\xFF\xFF\r\n"), "CP932"},
        {"unterminated section", "open.dxf",
         std::string("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n"), "ENDSEC"},
        {"binary junk", "junk.dxf", std::string("\x00\x01\x02\x03", 4), "整数ではありません"},
    };
    TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without bytes, the path names a file that is never written.
        std::string path = (folder.path() / row.file_name).string();
        if (row.bytes) path = folder.write(row.file_name, *row.bytes);
        HostBench bench("LT 2006");
        SimHost& host = *bench.host;
        // A pick is queued, so only the file can stop the command.
        host.queue_pick({1, 1});
        bench.run(insert_text(path, 90));
        const auto& h = host.history();
        // The error is the line just before the cancel marker, so the marker must exist and must
        // not be the first line.
        const auto failed = std::find(h.begin(), h.end(), "*キャンセル*");
        ASSERT_NE(failed, h.end());
        ASSERT_NE(failed, h.begin());
        EXPECT_NE(std::prev(failed)->find(row.says), std::string::npos) << *std::prev(failed);
        EXPECT_TRUE(host.drawing().blocks().empty());
        EXPECT_TRUE(host.drawing().entities().empty());
        EXPECT_EQ(host.prompt(), "コマンド: ");
        // As the real host does, the options typed after the path are read on from the idle
        // prompt, here as commands it does not know.
        EXPECT_TRUE(bench.history_has("\"s\" は不明なコマンドです。"));
        EXPECT_TRUE(bench.history_has("\"90\" は不明なコマンドです。"));
        // The palette's follow-up finds nothing to explode or purge.
        bench.run("_explode l\r\r-purge b " + row.file_name.substr(0, row.file_name.size() - 4) +
                  "\rn\r");
        EXPECT_EQ(host.prompt(), "コマンド: ");
    }
}

TEST(SimHostInsert, ExplodeOfSomethingElseSaysSo) {
    HostBench bench("LT 2006");
    Entity line;
    line.kind = EntityKind::line;
    bench.host->drawing().add_entity(line);
    // l selects the last entity, and the second l finds it again as a duplicate. x is not a valid
    // selection, and the final Enter ends selecting.
    bench.run("explode l l x \r");
    EXPECT_TRUE(bench.history_has("1 個を検出"));
    EXPECT_TRUE(bench.history_has("1 個を検出 (1 個は重複)"));
    EXPECT_TRUE(bench.history_has("*無効な選択です*"));
    EXPECT_TRUE(bench.history_has("1 個のオブジェクトは分解できませんでした。"));
    // The line is left in place.
    EXPECT_EQ(bench.host->drawing().entities().size(), 1u);
}

TEST(SimHostPurge, AskingPerNameAndOtherKinds) {
    HostBench bench("LT 2006");
    Drawing& d = bench.host->drawing();
    // The blocks are defined out of name order, so the purge has to sort the names itself.
    d.define_block({"b_second", {}});
    d.define_block({"a_first", {}});
    d.add_layer({"unused", 7, "CONTINUOUS"});
    d.add_linetype({"HIDDEN", "", {}});
    // Asked per name, in name order: a_first answered n, b_second answered y.
    bench.run("-purge b * y n y ");
    EXPECT_NE(d.find_block("a_first"), nullptr);
    EXPECT_EQ(d.find_block("b_second"), nullptr);
    EXPECT_TRUE(bench.history_has("ブロック \"a_first\" を名前削除しますか? <N>: n"));
    // Purging all kinds with no per-name question removes the remaining block, the unused layer
    // and the HIDDEN linetype.
    bench.run("-purge a * n ");
    EXPECT_TRUE(d.blocks().empty());
    EXPECT_EQ(d.find_layer("unused"), nullptr);
    EXPECT_EQ(d.find_linetype("HIDDEN"), nullptr);
    EXPECT_EQ(bench.host->prompt(), "コマンド: ");
}

} // namespace
} // namespace tessaly::sim
