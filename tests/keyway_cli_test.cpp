// tessaly-cli block キー溝 / 止め輪溝 and reference: the built binary against the generators for
// every key and ring size in every view and kind (each file audited by ezdxf), values applied
// in order with their handlers, the selection rules of --settings, the reference lines, and
// the exit codes of refusals and bad arguments.
#include "cli_runner.h"
#include "draw/keyway.h"
#include "draw/page_layers.h"
#include "draw/ring_groove.h"
#include "dxf/dxf_writer.h"
#include "ezdxf_audit.h"
#include "platform/cp932.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using cli_runner::CliRun;
using control_values::Values;
using test_bytes::read_bytes;
using test_bytes::write_bytes;

// On Windows every test is skipped. Elsewhere make_folder gets the prefix for the folder the tests
// use as folder_.
class KeywayCli : public cli_runner::CliTest<> {
  protected:
    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "runs the CLI with posix_spawn and ezdxf with popen";
#else
        make_folder("tessaly_keyway_cli_");
#endif
    }
};

// The pages as the palette starts them with the first-start rules, then the values in order.
KeywayPage keyway_page_of(const Values& values) {
    // The values go in the given order after start_keyway_page, so a later value can override an
    // earlier one. A rejected value records a failure but the remaining values are still applied.
    KeywayPage page;
    start_keyway_page(page, {});
    for (const auto& [name, value] : values)
        if (const auto error = set_keyway_control(page, {}, name, value)) ADD_FAILURE() << *error;
    return page;
}

// This mirrors keyway_page_of for the ring-groove page, with the same order and the same failure
// handling.
RingGroovePage ring_groove_page_of(const Values& values) {
    RingGroovePage page;
    start_ring_groove_page(page, {});
    for (const auto& [name, value] : values)
        if (const auto error = set_ring_groove_control(page, {}, name, value))
            ADD_FAILURE() << *error;
    return page;
}

// How many entities a fragment text holds: one group 0 each.
std::size_t entity_count(const std::string& entities) {
    // The count is the number of "  0\r\n" lines, the group-code-0 line that opens each entity.
    // Each search resumes one byte past the previous hit.
    std::size_t count = 0;
    for (std::size_t at = entities.find("  0\r\n"); at != std::string::npos;
         at = entities.find("  0\r\n", at + 1))
        ++count;
    return count;
}

// Cycled by file number, these make each case use a different insertion direction from its
// neighbours.
const char* const directions[] = {"↓", "→", "↑", "←"};

TEST_F(KeywayCli, EveryKeyAndRingSizeInEveryViewAndKindIsTheGeneratorsBlockAndPassesTheAudit) {
    struct Case {
        std::string page;
        Values values;
        std::string what;
    };
    std::vector<Case> cases;
    for (const std::string_view view : keyway_views) {
        for (const KeyRow& key : key_table()) {
            // The upper applicable diameter selects the key under the default rule and fits it.
            const std::string d = std::to_string(key.upper);
            // The case index n varies the other values. The length is b, 2b or 3b; for n = 4 and b
            // = 8 the length is 16. The arc flag alternates, and every third case is 破線.
            const std::size_t n = cases.size();
            cases.push_back({"キー溝",
                             {{"種類", std::string(view)},
                              {"径", d},
                              {"長さ", std::to_string(key.b * (1 + n % 3))},
                              {"円弧", n % 2 ? "1" : "0"},
                              {"実線／破線", n % 3 ? "実線" : "破線"},
                              {"呼び", key_list_text(key)}},
                             std::string(view) + " " + key_list_text(key)});
        }
    }
    // The same index trick applies to rings: n % 2 sets the shift flag and n % 3 == 0 picks 破線.
    const auto add_ring = [&](std::string_view kind, const std::string& diameter,
                              const std::string& size) {
        const std::size_t n = cases.size();
        cases.push_back({"止め輪溝",
                         {{"種類", std::string(kind)},
                          {"径", diameter},
                          {"呼び", size},
                          {"端からｎずらす", n % 2 ? "1" : "0"},
                          {"実線／破線", n % 3 ? "実線" : "破線"}},
                         std::string(kind) + " " + size});
    };
    for (const CRingRow& row : c_ring_hole_table())
        add_ring("Ｃ型（穴）", std::to_string(row.nominal), c_ring_list_text(row));
    for (const CRingRow& row : c_ring_shaft_table())
        add_ring("Ｃ型（軸）", std::to_string(row.nominal), c_ring_list_text(row));
    // The diameter text comes from e_ring_list_text applied to a temporary row built from row.to.
    // That writes the diameter in the same number format as the size texts.
    for (const ERingRow& row : e_ring_table())
        add_ring("Ｅ型", e_ring_list_text({row.to, 0, row.to}), e_ring_list_text(row));

    std::ostringstream list;
    int files = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // files numbers the outputs 0000.dxf upward and picks the direction, so ↓ → ↑ ← repeat
        // every four files.
        const std::string direction = directions[files % 4];
        char file_name[32];
        std::snprintf(file_name, sizeof file_name, "%04d.dxf", files++);
        std::vector<std::string> args = cli_runner::block_args(c.page, c.values, direction, "外形");
        args.insert(args.end(), {"-o", (folder_ / file_name).string()});
        // Each run must exit 0 with nothing on standard output, because -o sends the block to the
        // file.
        const CliRun run = this->run(args);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.out, "");

        // The generator's block for the same page.
        BlockPlan plan;
        if (c.page == "キー溝") {
            plan = draw_keyway(keyway_page_of(c.values), direction, keyway_layers("外形"));
        } else {
            plan = draw_ring_groove(ring_groove_page_of(c.values), direction,
                                    ring_groove_layers("外形"));
        }
        ASSERT_FALSE(plan.entities.empty());
        // The comparison is byte for byte against the generator's entities written by
        // dxf_file_cp932 for the same page, direction and layers.
        EXPECT_TRUE(read_bytes(folder_ / file_name) == dxf_file_cp932(plan.entities))
            << "the DXF file differs";
        // The file name, entity count and case go into expected.tsv, written into the same folder
        // as the DXF files.
        list << file_name << "\t" << entity_count(plan.entities) << "\t" << c.what << "\n";
    }
    // The total is 5 views × 26 keys + 50 + 39 + 17 ring rows, which is 236 files.
    EXPECT_EQ(files, 5 * 26 + 50 + 39 + 17);
    write_bytes(folder_ / "expected.tsv", list.str());

    // Without ezdxf, the byte comparisons above still count; only the audit part is skipped.
    if (const auto why = ezdxf_audit::unavailable()) GTEST_SKIP() << *why;
    const ezdxf_audit::ScriptRun audit =
        ezdxf_audit::run_script("dxf_audit_many.py", {folder_.string()});
    ASSERT_TRUE(audit.exited) << audit.output;
    if (audit.skip) GTEST_SKIP() << *audit.skip;
    EXPECT_EQ(audit.exit_code, 0) << audit.output;
    // The audit must report every written file and none with problems.
    EXPECT_NE(audit.output.find(std::to_string(files) + " files, 0 with problems"),
              std::string::npos)
        << audit.output;
}

// The settings file is written in CP932 with CRLF line ends. If the conversion fails, value_or
// leaves the file empty.
TEST_F(KeywayCli, ValuesApplyInOrderAndTheSettingsGiveTheRules) {
    write_bytes(folder_ / "tessaly.ini",
                cp932::from_utf8("[キー溝]\r\n形式=普通形\r\n[呼び自動選択]\r\nキー=≦径＜\r\n"
                                 "Ｃ型（軸）=径≦呼び\r\nＥ型=最大\r\n")
                    .value_or(""));
    const std::string settings = (folder_ / "tessaly.ini").string();
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    // Each row gives the exact standard output expected. Diameter 25 selects 8×7, matching the
    // reference range 22～30. A later ComboBox202 overrides that choice. The settings' key rule
    // moves the default from 2×2 to 3×3. --current-layer A appears in the ring name.
    const std::vector<Row> rows = {
        {"the defaults", {"block", "キー溝", "--name-only"}, "断面_8_2×2_0_実線\n"},
        {"a diameter selects the key",
         {"block", "キー溝", "Edit201=25", "--name-only"},
         "断面_25_8×7_0_実線\n"},
        {"a later key overrides it",
         {"block", "キー溝", "Edit201=25", "ComboBox202=10×8", "--name-only"},
         "断面_25_10×8_0_実線\n"},
        {"the settings' key rule",
         {"block", "キー溝", "--settings", settings, "--name-only"},
         "断面_8_3×3_0_実線\n"},
        {"the ring page's defaults",
         {"block", "止め輪溝", "--name-only", "--current-layer", "A"},
         "Ｃ型（穴）_10_10_ｎ_A_実線\n"},
        {"a hand-picked size fills the empty diameter",
         {"block", "止め輪溝", "径=", "呼び=13(2欄)", "--name-only"},
         "Ｃ型（穴）_13_13(2欄)_ｎ_0_実線\n"},
        {"the settings' shaft rule",
         {"block", "止め輪溝", "種類=Ｃ型（軸）", "径=13", "--settings=" + settings, "--name-only"},
         "Ｃ型（軸）_13_14_ｎ_0_実線\n"},
        {"the settings' E rule",
         {"block", "止め輪溝", "種類=Ｅ型", "径=7", "--settings", settings, "--name-only"},
         "Ｅ型_7_5_ｎ_0_実線\n"},
        {"the key reference with the settings' fit class",
         {"reference", "キー溝", "径=25", "--settings", settings},
         "適応径22～30\nb2=8+0.018\n    -0.018\nt2=3.3+0.2\n       0\n\nb1=8 0\n    -0.036\n"
         "t1=4+0.2\n     0\n"},
        {"the key reference per view",
         {"reference", "キー溝", "径=25", "形式=滑動形", "種類=上面（両丸形）"},
         "適応径22～30\nb2=8\n\nt2=3.3\n\n\nb1=8\n\nt1=4\n\n"},
        {"no key: the bare label", {"reference", "キー溝", "径=600"}, "適応径\n"},
        {"the ring reference",
         {"reference", "止め輪溝", "種類=Ｅ型", "径=6"},
         "5＜適用径≦7\n止め輪溝\nd2=4+0.075\n     0\nm =0.7+0.1\n       0\nn =1.2\n止め輪\n"
         "t =0.6+0.04\n      -0.04\n"},
        {"１欄優先 cleared",
         {"reference", "止め輪溝", "径=13", "１欄優先=0"},
         "適用径13\n止め輪溝\nd2=13.6+0.11\n        0\nm =1.15+0.14\n        0\nn =1.5\n止め輪\n"
         "t =1+0.05\n    -0.05\n"},
    };
    // Every accepted row must exit 0 and leave standard error empty.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun result = run(row.args);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out, row.out);
        EXPECT_EQ(result.err, "");
    }
}

// Exit code 1 marks a refusal, whose Japanese message is compared whole. Exit code 2 marks a bad
// argument, for which only a fragment of the message is looked for.
TEST_F(KeywayCli, RefusalsAndBadArguments) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int exit_code;
        std::string err; // the whole standard error for exit code 1, a part of it for 2
    };
    const std::vector<Row> rows = {
        {"key too big", {"block", "キー溝", "径=4", "呼び=4×4"}, 1, "キーが大き過ぎます。\n"},
        {"no key", {"block", "キー溝", "径=600"}, 1, "呼びを選択して下さい。\n"},
        {"no diameter", {"block", "キー溝", "径=x"}, 1, "径を入力して下さい。\n"},
        {"no length",
         {"block", "キー溝", "種類=上面（片丸形）", "長さ="},
         1,
         "長さを入力して下さい。\n"},
        {"shaft ring without a diameter",
         {"block", "止め輪溝", "種類=Ｃ型（軸）", "径="},
         1,
         "径を入力して下さい。\n"},
        {"no ring", {"block", "止め輪溝", "径=13"}, 1, "呼びを選択して下さい。\n"},
        {"a size of another kind",
         {"block", "止め輪溝", "種類=Ｅ型", "呼び=13(2欄)"},
         2,
         "not an item of ComboBox252 (呼び)"},
        {"a control twice", {"block", "キー溝", "径=8", "Edit201=9"}, 2, "is given twice"},
        {"作図 is not offered", {"block", "キー溝", "--direction", "作図"}, 2, "--direction"},
        {"a missing settings file",
         {"block", "キー溝", "--settings", "/nonexistent/tessaly.ini"},
         2,
         "no settings file"},
        {"reference of another page", {"reference", "ボルト"}, 2, "unknown page"},
        {"reference without a page", {"reference"}, 2, "no page given"},
        {"reference with an unknown control", {"reference", "キー溝", "色=1"}, 2, "not a control"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun result = run(row.args);
        EXPECT_EQ(result.exit_code, row.exit_code) << result.err;
        // Neither kind of refusal may write anything to standard output.
        EXPECT_EQ(result.out, "");
        if (row.exit_code == 1) {
            EXPECT_EQ(result.err, row.err);
        } else {
            EXPECT_NE(result.err.find(row.err), std::string::npos) << result.err;
        }
    }
}

// --help must list the control names, such as ComboBox201 and Edit201, and the --settings option.
// The reference help must name controls of both the key page and the ring page.
TEST_F(KeywayCli, HelpNamesThePagesControls) {
    const CliRun block = run({"block", "キー溝", "--help"});
    EXPECT_EQ(block.exit_code, 0);
    for (const char* name : {"ComboBox201", "Edit201", "ComboBox202", "ComboBox203", "--settings"})
        EXPECT_NE(block.out.find(name), std::string::npos) << name;
    const CliRun reference = run({"reference", "--help"});
    EXPECT_EQ(reference.exit_code, 0);
    for (const char* name : {"Label204", "Memo251", "ComboBox252", "CheckBox252"})
        EXPECT_NE(reference.out.find(name), std::string::npos) << name;
}

} // namespace
} // namespace tessaly
