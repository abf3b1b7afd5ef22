// tessaly-cli block ボルト: the built binary against the generator for each kind and view, the
// documented names, the page checks' messages and exit codes, the directions each view offers,
// bad arguments, and ezdxf's audit of every block the command can write.
#include "bolt_cases.h"
#include "cli_runner.h"
#include "draw/bolt.h"
#include "draw/bolt_page.h"
#include "dxf/dxf_writer.h"
#include "ezdxf_audit.h"
#include "tables/bolt_tables.h"
#include "tables/screw_hole_table.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using namespace bolt_cases;

using cli_runner::CliRun;
using test_bytes::read_bytes;
using test_bytes::write_bytes;

// Each test works in a folder of its own, removed afterwards unless it failed.
class BoltCli : public cli_runner::CliTest<> {
  protected:
    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "runs the CLI with posix_spawn and ezdxf with popen";
#else
        make_folder("tessaly_bolt_cli_");
#endif
    }

    const FastenerTables tables_ = build_fastener_tables();
    const ScrewHoleTable holes_ = builtin_screw_hole_table();
};

// The command line for a page: block ボルト, the values, the direction and current layer.
std::vector<std::string> block_args(const Values& values, const std::string& direction = "",
                                    const std::string& current_layer = "") {
    return cli_runner::block_args("ボルト", values, direction, current_layer);
}

// What the palette would write for the page: the generator's block and its file bytes.
struct Expected {
    BlockPlan plan;
    std::string file;
};

Expected generate(const FastenerTables& tables, const ScrewHoleTable& holes, const Values& values,
                  const std::string& direction, const std::string& current_layer) {
    // page_of sets the controls in the order the CLI does and then runs the page logic, so the
    // expected plan starts from the same page state.
    const BoltPage page = page_of(tables, values);
    Expected expected;
    // 作図 is the top view's draw button, and the CLI accepts it as the direction there. The
    // generator takes ↓ in its place, so the expected block is drawn facing down.
    expected.plan = draw_bolt(tables, holes, page, direction == "作図" ? "↓" : direction,
                              bolt_page_layers(page, current_layer));
    // When the writer refuses the entities, the file is left empty; callers assert on that rather
    // than comparing against a missing value.
    expected.file = dxf_file_cp932(expected.plan.entities).value_or("");
    return expected;
}

// Each kind in the table runs once in top view and once in side view, so count is odd for top and
// even for side; the nominal, washers, 30° and full-thread settings, the line style and the pen
// mode are all chosen from count.
TEST_F(BoltCli, EveryKindAndViewIsTheGeneratorsBlock) {
    const std::vector<std::string> nominals = {"M3", "M4", "M5", "M6", "M8"};
    const std::vector<std::string> side_directions = {"↓", "→", "↑", "←"};
    const std::vector<std::string> top_directions = {"", "作図", "↓"};
    int count = 0;
    for (const std::string_view kind : fastener_kind_names) {
        for (const bool side : {false, true}) {
            ++count;
            // Because top view always has an odd count, it always takes bolt_line_styles[0] and
            // side view always takes bolt_line_styles[3]. For example, count 1 (first kind, top)
            // gives 1 % 2 = 1, which picks index 0.
            const std::string style(bolt_line_styles[count % 2 ? 0 : 3]);
            // Worked example for count 2 (first kind, side view): nominals[2 % 5] is M5, SW on (2
            // % 3 = 2), W on (2 % 4 = 2), 30° on, full thread off (2 % 6 ≠ 0), and the radio
            // button 画層, because only odd counts pick 色.
            const Values values = {{"呼び", nominals[count % nominals.size()]},
                                   {"ComboBox7", std::string(kind)},
                                   {"CheckBox7", side ? "1" : "0"},
                                   {"SW", count % 3 ? "1" : "0"},
                                   {"W", count % 4 ? "1" : "0"},
                                   {"３０°", count % 5 ? "1" : "0"},
                                   {"全ねじ", count % 6 ? "0" : "1"},
                                   {"実線／破線", style},
                                   {count % 2 ? "色" : "画層", "1"},
                                   {"太線画層", "外形"},
                                   {"細線色", "3"},
                                   {"細線画層", "細線"},
                                   {"破線画層", "現在層"}};
            // For an odd top-view count, count % 3 cycles through 1, 0, 2 as count runs 1, 3, 5.
            // That covers 作図, no --direction at all, and ↓.
            const std::string direction =
                side ? side_directions[count % 4] : top_directions[count % 3];
            SCOPED_TRACE(std::string(kind) + (side ? " side " : " top ") + direction);
            const CliRun dxf = run(block_args(values, direction, "作業"));
            // With no --direction the CLI is expected to draw as ↓, so the generator gets ↓ in
            // that case; generate itself maps 作図 to ↓.
            const Expected expected =
                generate(tables_, holes_, values, direction.empty() ? "↓" : direction, "作業");
            // An empty file here means dxf_file_cp932 gave nothing. Comparing against it would
            // hide a generator failure behind a CLI mismatch, so the test stops.
            ASSERT_FALSE(expected.file.empty());
            EXPECT_EQ(dxf.exit_code, 0) << dxf.err;
            EXPECT_EQ(dxf.err, "");
            // The comparison goes through EXPECT_TRUE rather than EXPECT_EQ, so a mismatch reports
            // one line instead of printing both whole DXF files.
            EXPECT_TRUE(dxf.out == expected.file) << "the DXF file differs";

            // The same arguments with --name-only must print only the block name and a newline.
            // That name must match the name the generator gave the block.
            std::vector<std::string> name_args = block_args(values, direction, "作業");
            name_args.push_back("--name-only");
            const CliRun named = run(name_args);
            EXPECT_EQ(named.exit_code, 0) << named.err;
            EXPECT_EQ(named.out, expected.plan.name + "\n");
        }
    }
}

// Each row checks the name alone, and the rows give controls by label, by control name, in
// full-width form (ＳＷ) and with 30° beside ３０°. As the expected names show, a side view adds L and
// the length, and the name ends with the line style and three pens: layer names in layer mode,
// colour numbers in colour mode.
TEST_F(BoltCli, DefaultsAndTheDocumentedNames) {
    struct Row {
        std::string name;
        std::vector<std::string> args; // after "block ボルト"
        std::string out;
    };
    // In "without a length the page selects one", no 長さ is given for a side-view M10, so the
    // page's own length list decides, which gives L16. In "a typed length stays as typed", length
    // 7 is kept even though the page would choose another.
    const std::vector<Row> rows = {
        {"the palette's defaults", {}, "CS_M3_実線_0_4_4\n"},
        {"socket head bolt with both washers",
         {"呼び=M6", "側面=1", "長さ=20", "SW=1", "W=1", "太線画層=0", "細線色=3", "破線色=2",
          "--direction", "↓", "--current-layer", "作業"},
         "CS_M6_L20_SW_W_実線_0_3_2\n"},
        {"pan head M2.6 in layer mode",
         {"ComboBox6=M2.6", "ComboBox7=なべ小ねじ", "CheckBox7=1", "ComboBox8=10", "ComboBox9=破線",
          "RadioButton102=1", "ComboBox107=A", "ComboBox109=B", "ComboBox111=C", "--direction=←"},
         "NABE__L10_破線_A_B_C\n"},
        {"turned nut in top view",
         {"呼び=M10", "種類=六角ナット", "30°=1", "ＳＷ=1"},
         "HN_M10_SW_R30_実線_0_4_4\n"},
        {"a typed length stays as typed",
         {"側面=1", "長さ=7", "--direction", "→"},
         "CS_M3_L7_実線_0_4_4\n"},
        {"without a length the page selects one",
         {"側面=1", "呼び=M10", "--direction", "→"},
         "CS_M10_L16_実線_0_4_4\n"},
        {"current layer for 現在層",
         {"画層=1", "--current-layer", "作業"},
         "CS_M3_実線_作業_作業_作業\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"block", "ボルト"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        args.push_back("--name-only");
        const CliRun result = run(args);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out, row.out);
    }
}

// With -o the block goes to the named file and nothing is written to standard output.
TEST_F(BoltCli, WritesToTheFileOfDashO) {
    const Values values = {{"呼び", "M8"}, {"種類", "六角ボルト"}, {"側面", "1"}, {"長さ", "40"}};
    const fs::path file = folder_ / "ボルト.dxf";
    std::vector<std::string> args = block_args(values, "↑");
    args.insert(args.end(), {"-o", file.string()});
    const CliRun result = run(args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // No --current-layer is passed, so the expected file is built with current layer 0.
    EXPECT_TRUE(read_bytes(file) == generate(tables_, holes_, values, "↑", "0").file);
}

// A page that fails its checks must exit with 1 and print the page's own message on standard
// error, with nothing on standard output.
TEST_F(BoltCli, FailingChecksGiveTheirMessageAndExitCode1) {
    struct Row {
        std::string name;
        std::vector<std::string> args; // after "block ボルト"
        std::string message;
    };
    const std::vector<Row> rows = {
        {"length not a number",
         {"側面=1", "長さ=abc", "--direction=↓"},
         "長さを入力して下さい。\n"},
        {"length empty", {"側面=1", "長さ=", "--direction=↓"}, "長さを入力して下さい。\n"},
        {"length before the size",
         {"呼び=M2.6", "側面=1", "長さ=x", "--direction=↓"},
         "長さを入力して下さい。\n"},
        {"no hexagon bolt M2.6",
         {"呼び=M2.6", "種類=六角ボルト"},
         "M2.6 の 六角ボルト は描けません。\n"},
        {"no nut M2.6 in side view",
         {"呼び=M2.6", "種類=六角ナット", "側面=1", "--direction=↓"},
         "M2.6 の 六角ナット は描けません。\n"},
        {"no set screw M14", {"呼び=M14", "種類=止めねじ"}, "M14 の 止めねじ は描けません。\n"},
        {"no small screw past M8",
         {"呼び=M10", "種類=なべ小ねじ"},
         "M10 の なべ小ねじ は描けません。\n"},
        {"set screw without its shank",
         {"種類=止めねじ", "実線／破線=首下無し"},
         "止めねじ の 首下無し は描けません。\n"},
        {"countersunk side view without its shank",
         {"種類=丸皿小ねじ", "側面=1", "実線／破線=首下無し", "--direction=→"},
         "丸皿小ねじ の 首下無し は描けません。\n"},
    };
    // Every row runs without --name-only, so the checks must refuse the page before any DXF would
    // be written.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"block", "ボルト"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CliRun result = run(args);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err, row.message);
        EXPECT_EQ(result.out, "");
    }
    // Disabled fields are not checked: a bad length in top view and for the nut draws.
    EXPECT_EQ(run({"block", "ボルト", "長さ=abc"}).exit_code, 0);
    // A nut has no length field, so its length is never read even in side view.
    EXPECT_EQ(run({"block", "ボルト", "種類=六角ナット", "側面=1", "長さ=abc", "--direction=←"})
                  .exit_code,
              0);
    // The countersunk top view is drawn with 首下無し.
    EXPECT_EQ(run({"block", "ボルト", "種類=皿小ねじ", "実線／破線=首下無し"}).exit_code, 0);
}

// A direction the view does not enable exits with 2, the same code as other bad arguments, and not
// 1, the code for a failed page check. The rows show that top view takes only 作図 or ↓, and that
// side view takes the four arrows but not 作図.
TEST_F(BoltCli, DirectionsFollowTheButtonsTheViewEnables) {
    struct Row {
        std::string name;
        std::vector<std::string> page;
        std::string direction;
        int exit_code;
    };
    const std::vector<Row> rows = {
        {"top view draws with 作図", {}, "作図", 0},
        {"top view takes ↓ for 作図", {}, "↓", 0},
        {"top view has no arrows", {}, "←", 2},
        {"top view has no up arrow", {"種類=六角ナット"}, "↑", 2},
        {"side view takes every arrow", {"側面=1"}, "↑", 0},
        {"side view has no 作図", {"側面=1"}, "作図", 2},
        {"the side nut has arrows", {"側面=1", "種類=六角ナット"}, "←", 0},
        {"the side nut has no 作図", {"側面=1", "種類=六角ナット"}, "作図", 2},
        {"no such button", {"側面=1"}, "下", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"block", "ボルト"};
        args.insert(args.end(), row.page.begin(), row.page.end());
        args.insert(args.end(), {"--direction", row.direction, "--name-only"});
        const CliRun result = run(args);
        EXPECT_EQ(result.exit_code, row.exit_code) << result.err;
    }
}

// A bad argument must exit with 2, and standard error must hold both the specific complaint and
// the usage line. The says column is a substring, so a row lists only part of a value list, such
// as the first three nominals.
TEST_F(BoltCli, BadArgumentsGiveUsageAndExitCode2) {
    struct Row {
        std::string name;
        std::vector<std::string> args; // after "block ボルト"
        std::string says;              // a part of standard error
    };
    const std::vector<Row> rows = {
        {"unknown control", {"ComboBox1=M6"}, "not a control of the ボルト page"},
        {"nominal outside the list", {"呼び=M7"}, "M2, M2.5, M2.6"},
        {"kind outside the list", {"種類=六角穴ボルト"}, "止めねじ"},
        {"style outside the list", {"実線／破線=鎖線"}, "首下破線"},
        {"check box value", {"分解=yes"}, "0 or 1"},
        {"radio button cleared", {"色=0"}, "takes only 1"},
        {"colour outside the list", {"破線色=8"}, "1, 2, 3, 4, 5, 6, 7"},
        {"control given twice by name and label", {"ComboBox6=M6", "呼び=M8"}, "given twice"},
        {"radio button given twice", {"RadioButton102=1", "画層=1"}, "given twice"},
        {"layer with a control character", {"太線画層=a\tb"}, "control characters"},
        {"no equals sign", {"SW"}, "NAME=VALUE"},
        {"empty current layer", {"--current-layer="}, "--current-layer"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"block", "ボルト"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CliRun result = run(args);
        EXPECT_EQ(result.exit_code, 2);
        // find is used because the complaint is a fragment of standard error and its wording
        // around the fragment is not fixed here.
        EXPECT_NE(result.err.find(row.says), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("tessaly-cli block ボルト NAME=VALUE"), std::string::npos)
            << "no usage: " << result.err;
        EXPECT_EQ(result.out, "");
    }
}

// `block ボルト --help` must name every control of the page by control name and by label. Only `block
// --help` lists the controls of other pages, such as ComboBox101 and RadioButton101.
TEST_F(BoltCli, HelpListsThePagesControls) {
    const CliRun help = run({"block", "ボルト", "--help"});
    EXPECT_EQ(help.exit_code, 0);
    for (const PageControlName& control : bolt_controls) {
        SCOPED_TRACE(std::string(control.control));
        EXPECT_NE(help.out.find(control.control), std::string::npos);
        EXPECT_NE(help.out.find(control.label), std::string::npos);
    }
    EXPECT_EQ(help.out.find("ComboBox101 "), std::string::npos) << "only the ボルト page";
    const CliRun every_page = run({"block", "--help"});
    EXPECT_EQ(every_page.exit_code, 0);
    EXPECT_NE(every_page.out.find("ComboBox101 "), std::string::npos);
    EXPECT_NE(every_page.out.find("RadioButton101"), std::string::npos);
    const CliRun top = run({"--help"});
    EXPECT_EQ(top.exit_code, 0);
    EXPECT_NE(top.out.find("block ボルト NAME=VALUE"), std::string::npos) << top.out;
}

// ---------------------------------------------------------------------------------------------
// Every block the command can write, audited by ezdxf.

// True when the kind's own table has the size (M2.6 and, for the set screw, M14 are missing;
// small screws stop at M8).
bool size_exists(const FastenerTables& tables, FastenerKind kind, std::size_t i) {
    // i is a row of the screw hole table and is used as the same row in each kind's table. A row
    // with an empty name marks a size that kind lacks, and the small-screw kinds fall to the
    // default case, which has only kSmallScrewRowCount rows.
    switch (kind) {
        case FastenerKind::hex_socket_bolt:
            return !tables.hex_socket_bolt[i].name.empty();
        case FastenerKind::hex_bolt:
            return !tables.hex_bolt[i].name.empty();
        case FastenerKind::hex_nut:
            return !tables.hex_nut[i].name.empty();
        case FastenerKind::set_screw:
            return !tables.set_screw[i].name.empty();
        default:
            return i < kSmallScrewRowCount;
    }
}

TEST_F(BoltCli, EzdxfAuditsEveryBlockOfEveryKindSizeViewStyleWasherAndPenMode) {
    // The whole test is skipped when ezdxf cannot be run, before any files are generated.
    if (const auto why = ezdxf_audit::unavailable()) GTEST_SKIP() << *why;

    std::ostringstream list;
    int files = 0;
    int refused = 0;
    for (std::size_t k = 0; k < fastener_kind_names.size(); ++k) {
        const std::string kind(fastener_kind_names[k]);
        // Dereferencing is only valid because every name in fastener_kind_names must parse back to
        // a kind.
        const FastenerKind kind_id = *fastener_kind(kind);
        for (std::size_t i = 0; i < holes_.size(); ++i) {
            const std::string& nominal = holes_[i].name;
            for (const bool side : {false, true}) {
                for (const std::string_view style : bolt_line_styles) {
                    for (int washers = 0; washers < 4; ++washers) {
                        for (const bool colour : {true, false}) {
                            const std::string what =
                                kind + " " + nominal + (side ? " side " : " top ") +
                                std::string(style) + " washers " + std::to_string(washers) +
                                (colour ? " colour" : " layer");
                            // The lengths vary with the case, the longest included, so M14
                            // and up reach the longer hexagon bolt threads.
                            const std::vector<std::string> lengths =
                                length_items(standard_lengths(tables_, kind_id, i));
                            // turn spreads the lengths, the 30° flag and the full-thread flag
                            // across cases without adding more loops. For example, files 3,
                            // refused 1 and washers 2 give turn 6: 30° off (6 % 2 = 0), full
                            // thread on (6 % 3 = 0) and lengths[6 % n].
                            const std::size_t turn =
                                static_cast<std::size_t>(files + refused + washers);
                            // The fallback "10" is used when the kind and size have no standard
                            // lengths, such as for a nut or a missing size; the page then decides
                            // whether the length is used.
                            const std::string length =
                                lengths.empty() ? "10" : lengths[turn % lengths.size()];
                            const Values values = {
                                {"呼び", nominal},
                                {"種類", kind},
                                {"側面", side ? "1" : "0"},
                                {"長さ", length},
                                {"SW", washers & 1 ? "1" : "0"},
                                {"W", washers & 2 ? "1" : "0"},
                                {"実線／破線", std::string(style)},
                                {"３０°", turn % 2 ? "1" : "0"},
                                {"全ねじ", turn % 3 ? "0" : "1"},
                                {colour ? "色" : "画層", "1"},
                                {"太線画層", "外形"},
                                {"細線画層", "細線"},
                                {"破線画層", "隠れ線"},
                                {"細線色", "3"},
                                {"破線色", "5"},
                            };
                            const BoltPage page = page_of(tables_, values);
                            // SW and W where disabled are one case, not four.
                            if (washers > 0 && !page.spring_washer_enabled) continue;
                            const bool exists = size_exists(tables_, kind_id, i);
                            const bool countersunk =
                                kind_id == FastenerKind::countersunk_screw ||
                                kind_id == FastenerKind::raised_countersunk_screw;
                            const bool no_shank_refused =
                                style == "首下無し" &&
                                (kind_id == FastenerKind::set_screw || (side && countersunk));
                            const std::optional<PageMessage> check = check_bolt_page(tables_, page);
                            // These cases are expected refusals and are counted but not drawn. Any
                            // other case the checks refuse is a failure.
                            if (!exists || no_shank_refused) {
                                SCOPED_TRACE(what);
                                EXPECT_TRUE(check.has_value()) << "the page checks let it pass";
                                ++refused;
                                continue;
                            }
                            if (check) {
                                ADD_FAILURE() << what << ": refused: " << check->text;
                                continue;
                            }
                            const BlockPlan plan =
                                draw_bolt(tables_, holes_, page, "↓", bolt_page_layers(page, "0"));
                            const std::optional<std::string> file = dxf_file_cp932(plan.entities);
                            if (!file || plan.name.empty() || plan.entities.empty()) {
                                ADD_FAILURE() << what << ": no block";
                                continue;
                            }
                            // The names are five-digit, zero-padded counters, so they sort in the
                            // order written; 32 bytes holds "%05d.dxf" with room to spare.
                            char file_name[32];
                            std::snprintf(file_name, sizeof file_name, "%05d.dxf", files++);
                            write_bytes(folder_ / file_name, *file);
                            // Each list row gives the file name, the entity count read back from
                            // the fragments, the case description and the block name.
                            list << file_name << "\t" << entities_of(plan.entities).size() << "\t"
                                 << what << " " << plan.name << "\n";
                        }
                    }
                }
            }
        }
    }
    // expected.tsv is written into the same folder as the DXF files, so the audit script reads
    // both together.
    write_bytes(folder_ / "expected.tsv", list.str());
    RecordProperty("files", files);

    // A single script run audits the whole folder.
    const ezdxf_audit::ScriptRun audit =
        ezdxf_audit::run_script("dxf_audit_many.py", {folder_.string()});
    ASSERT_TRUE(audit.exited) << audit.output;
    // The script can still report a skip of its own after it has started, and that skip is
    // honoured here.
    if (audit.skip) GTEST_SKIP() << *audit.skip;
    EXPECT_EQ(audit.exit_code, 0) << audit.output;
    // The summary must name exactly the number of files written, so a file the script missed or
    // added is caught as well as a file with problems.
    EXPECT_NE(audit.output.find(std::to_string(files) + " files, 0 with problems"),
              std::string::npos)
        << audit.output;
}

} // namespace
} // namespace tessaly
