// tessaly-cli block ねじ穴: the built binary against the generator for every size, kind and
// view, the golden files, the page checks' messages and exit codes, and bad arguments.
#include "cli_runner.h"
#include "draw/screw_hole.h"
#include "dxf/dxf_writer.h"
#include "screw_hole_cases.h"
#include "tables/screw_hole_table.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using namespace screw_hole_cases;

using cli_runner::CliRun;

// Each test runs the binary in a folder of its own, removed afterwards unless it failed.
class ScrewHoleCli : public cli_runner::CliTest<> {
  protected:
    // On Windows the test is skipped before any folder is made; elsewhere make_folder prepares the
    // test's own folder under the given prefix before any run.
    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "runs the CLI with posix_spawn";
#else
        make_folder("tessaly_cli_");
#endif
    }
};

// The command line for a page: block ねじ穴, the values, the direction and current layer.
std::vector<std::string> block_args(const Values& values, const std::string& direction = "",
                                    const std::string& current_layer = "") {
    // An empty direction and current layer are passed through to cli_runner::block_args;
    // WritesToTheFileOfDashO expects a run built with both empty to match the generator given ↓
    // and layer "0".
    return cli_runner::block_args("ねじ穴", values, direction, current_layer);
}

// What the palette would write for the page: the generator's block and its file bytes.
struct Expected {
    // The generator's block for the page, as draw_screw_hole returns it;
    // EverySizeKindAndViewIsTheGeneratorsBlock compares its name with the --name-only output.
    BlockPlan plan;
    // The CP932 DXF bytes of plan.entities, or empty when dxf_file_cp932 gives nothing.
    std::string file;
};

// Builds the page through page_of, turns the plan-view draw button 作図 into ↓ before drawing, and
// takes the layer record from the page and the given current layer. The result is what the binary
// should print for the same arguments.
Expected generate(const Values& values, const std::string& direction,
                  const std::string& current_layer) {
    const ScrewHoleTable table = builtin_screw_hole_table();
    const ScrewHolePage page = page_of(values);
    Expected expected;
    expected.plan = draw_screw_hole(table, page, direction == "作図" ? "↓" : direction,
                                    screw_hole_layers(page, current_layer));
    // value_or("") turns a failed encoding into an empty string; callers assert the file is
    // non-empty, so an empty expectation can never match an empty standard output.
    expected.file = dxf_file_cp932(expected.plan.entities).value_or("");
    return expected;
}

// Covers every table row times every kind times plan and side. count numbers each combination from
// 1 and drives both the varied values and the direction, so neighbouring runs differ in pen,
// centre lines, depth text and arrow.
TEST_F(ScrewHoleCli, EverySizeKindAndViewIsTheGeneratorsBlock) {
    const ScrewHoleTable table = builtin_screw_hole_table();
    const std::vector<std::string> side_directions = {"↓", "→", "↑", "←"};
    const std::vector<std::string> plan_directions = {"", "作図", "↓"};
    int count = 0;
    for (const ScrewHoleRow& row : table) {
        for (const std::string_view kind : screw_hole_kinds) {
            for (const bool side : {false, true}) {
                ++count;
                const std::string name =
                    row.name + " " + std::string(kind) + (side ? " side" : " plan");
                SCOPED_TRACE(name);
                // Vary what else the page shows, so the run covers both pens and both names.
                const Values values = {{"呼び", row.name},
                                       {"ComboBox2", std::string(kind)},
                                       {"CheckBox2", side ? "1" : "0"},
                                       {"Edit1", count % 3 ? "12" : "2.5"},
                                       {"ComboBox3", count % 2 ? "破線" : "実線"},
                                       {"中心線", count % 4 ? "1" : "0"},
                                       {"ComboBox101", "外形"}};
                // Worked: count 1 is a plan run with Edit1 12, 破線, centre lines on and
                // plan_directions[1] = 作図; count 2 is the side run with 実線 and side_directions[2]
                // = ↑; count 3 is plan with Edit1 2.5 and an empty direction.
                const std::string direction =
                    side ? side_directions[count % 4] : plan_directions[count % 3];
                const CliRun dxf = run(block_args(values, direction, "作業"));
                // Mirrors the table's availability rule: a counterbore needs a positive D and a
                // countersink a positive e. Such rows must exit 1 with the refusal on standard
                // error and nothing on standard output, and are not compared with the generator.
                const bool refused =
                    (kind == "座ぐり" && row.D <= 0) || (kind == "皿座ぐり" && row.e <= 0);
                if (refused) {
                    EXPECT_EQ(dxf.exit_code, 1);
                    EXPECT_EQ(dxf.err, row.name + " の " + std::string(kind) + " は描けません。\n");
                    EXPECT_EQ(dxf.out, "");
                    continue;
                }
                // An empty direction is compared against the generator drawing ↓, so the binary's
                // default must draw as the down arrow.
                const Expected expected =
                    generate(values, direction.empty() ? "↓" : direction, "作業");
                ASSERT_FALSE(expected.file.empty());
                EXPECT_EQ(dxf.exit_code, 0) << dxf.err;
                EXPECT_EQ(dxf.err, "");
                // EXPECT_TRUE over == keeps a mismatch from printing both whole DXF files; only
                // the short note appears.
                EXPECT_TRUE(dxf.out == expected.file) << "the DXF file differs";

                // The --name-only run leaves out the current layer yet expects the name drawn with
                // 作業, so the block name must not depend on the current layer.
                std::vector<std::string> name_args = block_args(values, direction);
                name_args.push_back("--name-only");
                const CliRun named = run(name_args);
                EXPECT_EQ(named.exit_code, 0) << named.err;
                EXPECT_EQ(named.out, expected.plan.name + "\n");
            }
        }
    }
}

// With UPDATE_GOLDEN=1 the generator test rewrites the golden files, so this comparison runs only
// otherwise; a missing file fails here instead of being created.
TEST_F(ScrewHoleCli, WritesTheGoldenFiles) {
    if (updating_golden()) GTEST_SKIP() << "the generator test rewrites the golden files";
    for (const GoldenCase& golden : golden_cases()) {
        SCOPED_TRACE(golden.name);
        const CliRun result =
            run(block_args(golden.values, golden.direction, golden.current_layer));
        EXPECT_EQ(result.exit_code, 0) << result.err;
        const fs::path path = golden_folder() / (golden.name + ".dxf");
        ASSERT_TRUE(fs::exists(path)) << path;
        EXPECT_TRUE(result.out == read_bytes(path)) << "differs from " << path;
    }
}

TEST_F(ScrewHoleCli, DefaultsAndTheDocumentedName) {
    // With no values the page keeps its defaults, and the three layer fields print as the word 現在層
    // rather than any current layer.
    const CliRun defaults = run({"block", "ねじ穴", "--name-only"});
    EXPECT_EQ(defaults.exit_code, 0) << defaults.err;
    EXPECT_EQ(defaults.out, "M3_タップ（止）_実線_現在層_現在層_現在層\n");

    // Mixes a control name (ComboBox1) with labels, the full-width ＋下穴 and ＋α, and the
    // --direction=VALUE form; the name then carries 側面, depth 6, extra 3, 中心線, layers A to D and
    // overhang 2.
    const CliRun example =
        run({"block", "ねじ穴", "ComboBox1=M6", "種類=タップ（止）", "側面=1", "深さ=6", "＋下穴=3",
             "実線／破線=実線", "中心線=1", "太線画層=A", "細線画層=B", "破線画層=C",
             "中心線画層=D", "＋α=2", "--name-only", "--direction=→"});
    EXPECT_EQ(example.exit_code, 0) << example.err;
    EXPECT_EQ(example.out, "M6_タップ（止）側面_6_3_実線_中心線_A_B_C_D_2\n");
}

TEST_F(ScrewHoleCli, WritesToTheFileOfDashO) {
    // No direction or current layer is given: the written file must equal the generator's output
    // for ↓ and layer "0".
    const Values values = {{"呼び", "M8"}, {"種類", "皿座ぐり"}, {"中心線", "1"}};
    const fs::path file = folder_ / "穴.dxf";
    std::vector<std::string> args = block_args(values);
    // -o sends the DXF to the file, leaving standard output empty.
    args.insert(args.end(), {"-o", file.string()});
    const CliRun result = run(args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(read_bytes(file) == generate(values, "↓", "0").file);

    const fs::path name_file = folder_ / "name.txt";
    // --output=FILE together with --name-only writes the name line, newline included, to the file.
    const CliRun named = run({"block", "ねじ穴", "--name-only", "--output=" + name_file.string()});
    EXPECT_EQ(named.exit_code, 0) << named.err;
    EXPECT_EQ(read_bytes(name_file), "M3_タップ（止）_実線_現在層_現在層_現在層\n");
}

TEST_F(ScrewHoleCli, AnOutputFileThatCannotBeWrittenIsABadArgument) {
    // Each row names an output path that cannot be opened for writing and the system error text
    // that should follow the quoted path in the message.
    const struct {
        const char* name;
        fs::path file;
        const char* reason;
    } rows[] = {
        {"missing folder", folder_ / "無い" / "穴.dxf", "No such file or directory"},
        {"a folder", folder_, "Is a directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun result = run({"block", "ねじ穴", "-o", row.file.string()});
        // A write failure is a usage error, exit 2, with nothing on standard output.
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "tessaly-cli: 出力ファイルに書き込めません / cannot write the output "
                              "file: \"" +
                                  row.file.string() + "\": " + row.reason + "\n");
    }
    // A page's own message still comes first, with its own exit code.
    const CliRun refused =
        run({"block", "ねじ穴", "側面=1", "深さ=abc", "-o", (folder_ / "無い" / "x").string()});
    // The depth check fails before the unwritable path is reported: the exit code is the page's 1,
    // not the output error's 2.
    EXPECT_EQ(refused.exit_code, 1) << refused.err;
}

TEST_F(ScrewHoleCli, FailingChecksGiveTheirMessageAndExitCode1) {
    struct Row {
        std::string name;
        std::vector<std::string> args;
        std::string message;
    };
    // Every failing number check gives this one message, whichever field is wrong.
    const std::string numbers = "深さ or ＋下穴 or ＋αを入力して下さい。\n";
    // Includes M2.6 counterbore with an empty side depth, which gives the number message rather
    // than the refusal, and M20 countersink with --name-only, which shows that printing only the
    // name still runs the checks.
    const std::vector<Row> rows = {
        {"depth not a number", {"側面=1", "深さ=abc"}, numbers},
        {"extra empty", {"側面=1", "+下穴="}, numbers},
        {"overhang with centre lines", {"中心線=1", "Edit101=x"}, numbers},
        {"numbers come before availability",
         {"呼び=M2.6", "種類=座ぐり", "側面=1", "深さ="},
         numbers},
        {"no counterbore for M2.6",
         {"呼び=M2.6", "種類=座ぐり"},
         "M2.6 の 座ぐり は描けません。\n"},
        {"no countersink for M20",
         {"呼び=M20", "種類=皿座ぐり", "側面=1", "--name-only"},
         "M20 の 皿座ぐり は描けません。\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"block", "ねじ穴"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CliRun result = run(args);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err, row.message);
        EXPECT_EQ(result.out, "");
    }
    // A disabled field is not checked: plan view with a bad depth draws.
    EXPECT_EQ(run({"block", "ねじ穴", "深さ=abc"}).exit_code, 0);
}

// Every bad argument must give exit 2, a message containing the row's phrase, the usage line, and
// empty standard output.
TEST_F(ScrewHoleCli, BadArgumentsGiveUsageAndExitCode2) {
    struct Row {
        std::string name;
        std::vector<std::string> args; // after "block"
        std::string says;              // a part of standard error
    };
    // Covers the page name, unknown controls and items, a control named twice (ComboBox1 and its
    // label 呼び are the same control), both --direction forms, arrows that do not fit the view, and
    // a current layer holding a character outside CP932.
    const std::vector<Row> rows = {
        {"no page", {}, "no page"},
        {"unknown page", {"歯車"}, "unknown page"},
        {"unknown control", {"ねじ穴", "ComboBox9=1"}, "not a control"},
        {"unknown item names the items", {"ねじ穴", "ComboBox1=M7"}, "M2, M2.5, M2.6"},
        {"kind outside the list", {"ねじ穴", "種類=タップ"}, "皿座ぐり"},
        {"check box value", {"ねじ穴", "側面=yes"}, "0 or 1"},
        {"no equals sign", {"ねじ穴", "ComboBox1"}, "NAME=VALUE"},
        {"empty name", {"ねじ穴", "=M6"}, "NAME=VALUE"},
        {"control given twice by name and label",
         {"ねじ穴", "ComboBox1=M6", "呼び=M8"},
         "given twice"},
        {"unknown option", {"ねじ穴", "--angle", "90"}, "unknown option"},
        {"direction without value", {"ねじ穴", "--direction"}, "needs a value"},
        {"direction given twice",
         {"ねじ穴", "--direction", "↓", "--direction", "↓"},
         "given twice"},
        {"arrow in plan view", {"ねじ穴", "--direction", "←"}, "plan view"},
        {"up arrow in plan view", {"ねじ穴", "--direction=↑"}, "plan view"},
        {"draw button in side view", {"ねじ穴", "側面=1", "--direction", "作図"}, "side view"},
        {"unknown direction in side view", {"ねじ穴", "側面=1", "--direction", "下"}, "side view"},
        {"empty current layer", {"ねじ穴", "--current-layer="}, "--current-layer"},
        {"current layer not CP932",
         {"ねじ穴", "--current-layer", "\xF0\x9F\x98\x80"},
         "--current-layer"},
        {"output without a file", {"ねじ穴", "-o"}, "needs a value"},
        {"empty output file", {"ねじ穴", "-o", ""}, "-o"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"block"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CliRun result = run(args);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_NE(result.err.find(row.says), std::string::npos) << result.err;
        // The usage line must appear with every error, not only with a missing page.
        EXPECT_NE(result.err.find("tessaly-cli block ねじ穴 NAME=VALUE"), std::string::npos)
            << "no usage: " << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(ScrewHoleCli, HelpDescribesTheBlockCommand) {
    // Top-level help must list the block command; the page's own help must show each control by
    // both its name and its label.
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("block ねじ穴 NAME=VALUE"), std::string::npos) << help.out;
    const CliRun block_help = run({"block", "ねじ穴", "--help"});
    EXPECT_EQ(block_help.exit_code, 0);
    for (const PageControlName& control : screw_hole_controls) {
        SCOPED_TRACE(std::string(control.control));
        EXPECT_NE(block_help.out.find(control.control), std::string::npos);
        EXPECT_NE(block_help.out.find(control.label), std::string::npos);
    }
    // An unknown top-level command is also a usage error with exit code 2.
    const CliRun unknown = run({"paint"});
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_NE(unknown.err.find("unknown command"), std::string::npos) << unknown.err;
}

} // namespace
} // namespace tessaly
