// tessaly-cli block for the 仕上, 面取寸法, 中心線 and ＸＹ座標 pages, and tessaly-cli draw for
// every page that draws: exit codes, messages, what is typed, and ezdxf reading every file.
#include "cli_runner.h"
#include "ezdxf_audit.h"
#include "platform/cp932.h"
#include "test_bytes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using cli_runner::CliRun;
using test_bytes::read_bytes;
using test_bytes::write_bytes;

// Runs tessaly-cli through cli_runner::CliTest. SetUp passes make_folder a "tessaly_page_cli_"
// prefix, and path joins file names onto folder_, so every file a test writes or asks the CLI to
// write lives under that folder.
class PageCli : public cli_runner::CliTest<> {
  protected:
    void SetUp() override {
#if defined(_WIN32)
        // The CLI is started with posix_spawn, so on Windows the whole test is skipped from SetUp.
        GTEST_SKIP() << "runs the CLI with posix_spawn";
#else
        make_folder("tessaly_page_cli_");
#endif
    }

    std::string path(const std::string& name) const {
        return (folder_ / name).string();
    }
};

// The model-space entities of a DXF file (CP932, CR LF): the names after group 0 in the
// ENTITIES section, VERTEX and SEQEND counted with their polyline.
int entity_count(const std::string& file) {
    // DXF text comes in pairs of lines, a group code and then its value, so the loop steps by two.
    // The i + 1 bound drops an odd final line. Group codes are padded with leading spaces (as in "
    // 0"), which are trimmed before comparing.
    const std::vector<std::string> lines = test_bytes::crlf_lines(file);
    bool in_entities = false;
    int count = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = lines[i].substr(lines[i].find_first_not_of(' '));
        const std::string& value = lines[i + 1];
        // The "2 ENTITIES" pair comes right after its "0 SECTION" pair, so the SECTION record
        // itself is read while the flag is still false.
        if (code == "2" && value == "ENTITIES") in_entities = true;
        if (code != "0") continue;
        // ENDSEC clears the flag before the counting line below, so the ENDSEC record is never
        // counted.
        if (value == "ENDSEC") in_entities = false;
        // VERTEX and SEQEND records follow their POLYLINE, so a polyline with any number of
        // vertices counts once.
        if (in_entities && value != "VERTEX" && value != "SEQEND" && value != "SECTION") ++count;
    }
    return count;
}

// A line from (0, 0) to (20, 40) and a circle of radius 10 at (100, 100), for the snaps.
constexpr std::string_view drawing_dxf =
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
    "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n20\r\n 21\r\n40\r\n"
    "  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n100\r\n 20\r\n100\r\n 40\r\n10\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// Writes expected.tsv with one line per file (file name, entity count, row name) and runs
// dxf_audit_many.py over the folder. The summary must read "<files> files, 0 with problems".
// ASSERT and GTEST_SKIP here return only from this helper, and both callers call it last.
void audit_folder(const fs::path& folder, const std::string& list, int files) {
    write_bytes(folder / "expected.tsv", list);
    const ezdxf_audit::ScriptRun audit =
        ezdxf_audit::run_script("dxf_audit_many.py", {folder.string()});
    // A script that did not exit has no meaningful exit code or summary, so the run stops here.
    ASSERT_TRUE(audit.exited) << audit.output;
    if (audit.skip) GTEST_SKIP() << *audit.skip;
    EXPECT_EQ(audit.exit_code, 0) << audit.output;
    EXPECT_NE(audit.output.find(std::to_string(files) + " files, 0 with problems"),
              std::string::npos)
        << audit.output;
}

// Each row is a page name, control=value settings and options for the block subcommand, with the
// expected entity count. data.txt has a heading and three points. 種類=点 with 座標=1 gives 6, which is
// a point and a coordinate text for each of the three points. Closed segments give 3, and a closed
// polyline gives 1.
TEST_F(PageCli, BlocksOfTheFourPagesPassEzdxfsAudit) {
    if (const auto why = ezdxf_audit::unavailable()) GTEST_SKIP() << *why;
    write_bytes(folder_ / "data.txt", "X\tY\r\n0\t0\r\n10\t0\r\n10\t5\r\n");
    // The settings file is written in CP932. value() throws if the conversion fails, so a bad
    // literal stops the test instead of writing an empty file.
    write_bytes(folder_ / "settings.ini", cp932::from_utf8("[面取寸法]\r\n矢の長さ=5\r\n").value());
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int entities;
    };
    const std::string data = path("data.txt");
    const Row rows[] = {
        {"finish_wave", {"仕上", "～=1", "--direction", "←"}, 2},
        {"finish_four", {"仕上", "個数=4", "画層=仕上", "--direction", "↑"}, 1},
        {"chamfer_corner", {"面取寸法", "テキスト=Ｃ１", "画層=寸法", "--direction", "右下"}, 4},
        {"chamfer_settings",
         {"面取寸法", "--settings", path("settings.ini"), "--direction", "左上"},
         4},
        {"centre_straight", {"中心線", "長さ=40", "--direction", "→"}, 1},
        {"centre_cross", {"中心線", "種類=十字", "長さ=10", "中心線画層=中心"}, 2},
        {"xy_polyline", {"ＸＹ座標", "--data", data, "閉じる=1"}, 1},
        {"xy_segments", {"ＸＹ座標", "--data", data, "種類=線分", "閉じる=1"}, 3},
        {"xy_points", {"ＸＹ座標", "--data", data, "種類=点", "座標=1"}, 6},
    };
    std::ostringstream list;
    int files = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = std::string(row.name) + ".dxf";
        std::vector<std::string> args = {"block"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        args.insert(args.end(), {"-o", path(file)});
        // ASSERT ends the test at the first failing row, so the audit never runs over a partly
        // written folder.
        const CliRun run = this->run(args);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(entity_count(read_bytes(folder_ / file)), row.entities);
        // The tab-separated line format must match what dxf_audit_many.py reads from expected.tsv.
        list << file << "\t" << row.entities << "\t" << row.name << "\n";
        ++files;
    }
    audit_folder(folder_, list.str(), files);
}

// Exit code 0 means the result is on standard output. Exit code 1 carries a page check message on
// standard error, and exit code 2 an argument error naming the option at fault. Only a substring
// is matched.
TEST_F(PageCli, BlockNamesMessagesAndBadArguments) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int exit_code;
        const char* out_or_err; // standard output for 0, standard error otherwise (a part)
    };
    write_bytes(folder_ / "empty.txt", "");
    // The ねじ穴 section sets the centre-line layer to CL and the overhang to 4. The 中心線 page reads
    // both, giving cntrline_CL_40_4. Compare CentreName, which gives cntrline_CENTER-L_40_2 with
    // the default overhang of 2.
    write_bytes(folder_ / "settings.ini",
                cp932::from_utf8("[ねじ穴]\r\n中心線画層=CL\r\n中心線+α=4\r\n").value());
    const std::string settings = path("settings.ini");
    const Row rows[] = {
        {"SettingsGiveThePalettesValues",
         {"中心線", "長さ=40", "--settings", settings, "--name-only"},
         0,
         "cntrline_CL_40_4\n"},
        {"SettingsOfTheScrewHolePage",
         {"ねじ穴", "中心線=1", "--settings", settings, "--name-only"},
         0,
         "CL"},

        {"FinishName", {"仕上", "個数=2", "--direction", "↓", "--name-only"}, 0, "三角2\n"},
        {"ChamferName",
         {"面取寸法", "画層=現在層", "--current-layer", "寸法", "--direction", "右上",
          "--name-only"},
         0,
         "面取_右_寸法_C1\n"},
        {"ChamferNameMadeSafe",
         {"面取寸法", "テキスト=C1/2", "--direction", "右上", "--name-only"},
         0,
         "面取_右_0_C1/2\n"},
        {"CentreName",
         {"中心線", "長さ=40", "中心線画層=CENTER-L", "--name-only"},
         0,
         "cntrline_CENTER-L_40_2\n"},
        {"FinishSizeMissing",
         {"仕上", "サイズ=", "--direction", "↓"},
         1,
         "サイズを入力して下さい。"},
        {"ChamferNoText",
         {"面取寸法", "テキスト=", "--direction", "左下"},
         1,
         "テキストを入力して下さい。"},
        {"ChamferTwoPoints", {"面取寸法"}, 2, "--direction"},
        {"CentrePicked", {"中心線", "長さ指定=0"}, 2, "draw"},
        {"XyWithoutData", {"ＸＹ座標"}, 2, "--data"},
        {"XyEmptyData",
         {"ＸＹ座標", "--data", path("empty.txt")},
         1,
         "データに区切り（タブorカンマorスペース）がありません。"},
        {"SettingsMissing",
         {"面取寸法", "--settings", path("none.ini"), "--direction", "左上"},
         2,
         "settings"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"block"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CliRun run = this->run(args);
        EXPECT_EQ(run.exit_code, row.exit_code) << run.err;
        // Picks the stream the row's expected text is on, following the exit-code rule of the Row
        // comment.
        const std::string& text = row.exit_code == 0 ? run.out : run.err;
        EXPECT_NE(text.find(row.out_or_err), std::string::npos) << text;
    }
}

// in.dxf holds two entities, so each row expects 2 plus its added count. -1 marks pages whose
// output size is not pinned down, and those only need more than two. data.txt starts with a UTF-8
// byte-order mark and uses commas.
TEST_F(PageCli, DrawRunsEveryPagesRequestAndSavesADrawingEzdxfReads) {
    if (const auto why = ezdxf_audit::unavailable()) GTEST_SKIP() << *why;
    write_bytes(folder_ / "in.dxf", drawing_dxf);
    // The literal is split after the mark because a hex escape runs on over hex digits, so "\xBF1"
    // would be read as a single escape.
    write_bytes(folder_ / "data.txt", "\xEF\xBB\xBF"
                                      "1,2\r\n3,4\r\n");
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int added; // entities beside the two of the drawing
    };
    const Row rows[] = {
        {"screw_hole", {"ねじ穴", "--pick", "50,50"}, -1},
        {"bolt", {"ボルト", "側面=1", "--direction", "→", "--pick", "50,50"}, -1},
        {"chamfer_two_points", {"面取寸法", "--pick", "10,20", "--pick", "30,50"}, 4},
        {"chamfer_corner", {"面取寸法", "--direction", "左下", "--pick", "10,20"}, 4},
        {"finish", {"仕上", "--direction", "↑", "--pick", "0,50"}, 1},
        {"keyway", {"キー溝", "Edit201=25", "--direction", "←", "--pick", "0,50"}, -1},
        {"ring_groove", {"止め輪溝", "Edit251=20", "--direction", "↑", "--pick", "0,50"}, -1},
        {"centre_picked", {"中心線", "--pick", "0,0", "--pick", "0,50"}, 1},
        {"centre_cross", {"中心線", "種類=十字", "--pick", "110,100", "--pick", "100,100"}, 2},
        {"xy", {"ＸＹ座標", "--data", path("data.txt"), "種類=線分", "--pick", "0,0"}, 1},
    };
    std::ostringstream list;
    int files = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = std::string(row.name) + ".dxf";
        std::vector<std::string> args = {"draw"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        args.insert(args.end(), {"--drawing", path("in.dxf"), "-o", path(file)});
        const CliRun run = this->run(args);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        // A successful draw must write nothing at all to standard error, not even a note.
        EXPECT_EQ(run.err, "");
        const int count = entity_count(read_bytes(folder_ / file));
        if (row.added >= 0) {
            EXPECT_EQ(count, 2 + row.added);
        } else {
            EXPECT_GT(count, 2);
        }
        list << file << "\t" << count << "\t" << row.name << "\n";
        ++files;
    }
    audit_folder(folder_, list.str(), files);
}

// The typed commands start from 10,20, the midpoint of the drawing's line, and not from the picked
// 9,18. For a leader at a = 225 with b = a - 90 = 135, the text point is 10 + 9cos225 + cos135 =
// 2.92893 and 20 + 9sin225 + sin135 = 14.34315. The text angle is a - 180 = 45.
TEST_F(PageCli, DrawTypesTheTwoPointLabelExactly) {
    write_bytes(folder_ / "in.dxf", drawing_dxf);
    for (const char* version : {"LT 2000", "LT 2006"}) {
        SCOPED_TRACE(version);
        const CliRun run = this->run({"draw", "面取寸法", "画層=0", "--current-layer", "外形",
                                      "--version", version, "--drawing", path("in.dxf"), "--pick",
                                      "9,18", "--pick", "0,0", "--typed"});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        // Versions ending in 2006 use "-text" and end the text with one escaped CR. The other
        // versions use "text" and two.
        const bool dash = std::string(version) == "LT 2006";
        // P2 below and to the left: leader at 225 degrees, the text left-aligned.
        const std::string expected_tail = "line 10,20 @9<225  \n"
                                          "line 10,20 @3<240  \n"
                                          "line 10,20 @3<210  \n" +
                                          std::string(dash ? "-text \n" : "text \n") +
                                          "2.92893218813452,14.3431457505076 \n"
                                          "3 \n"
                                          "45 \n" +
                                          std::string(dash ? "C1\\r\n" : "C1\\r\\r\n") +
                                          "-layer s 外形\\r\n\\r\n";
        // The size check must come first, because substr with a start before the beginning would
        // throw instead of failing.
        ASSERT_GE(run.out.size(), expected_tail.size());
        EXPECT_EQ(run.out.substr(run.out.size() - expected_tail.size()), expected_tail);
        // The listing first saves the current layer and switches to layer 0, and the tail switches
        // back to the current layer 外形.
        EXPECT_TRUE(run.out.starts_with("-layer  \ncopyhist \n-layer s 0\\r\n")) << run.out;
    }
}

// Running out of picks exits 0 with a note that names --pick, and a cancelled pick exits 0
// silently. A page refusal exits 1 with its Japanese message. A bad page, pick, version,
// direction, layer or drawing path exits 2, with a message naming the cause.
TEST_F(PageCli, DrawExitCodesNotesAndBadArguments) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int exit_code;
        const char* err; // a part of standard error; "" none at all
    };
    const Row rows[] = {
        {"PicksRunOut", {"中心線", "--pick", "0,0"}, 0, "--pick"},
        {"CancelledPick", {"中心線", "--pick", "cancel"}, 0, ""},
        {"Oblique",
         {"中心線", "--pick", "0,0", "--pick", "30,10"},
         1,
         "斜めの中心線は描けません。"},
        {"Lt2014TwoPoints",
         {"面取寸法", "--version", "LT 2014"},
         1,
         "対象バージョンが LT 2014 では左上、右上、左下、右下ボタンを押して下さい。"},
        {"UnknownPage", {"キー"}, 2, "unknown page"},
        {"BadPick", {"仕上", "--pick", "1;2"}, 2, "--pick"},
        {"BadVersion", {"仕上", "--version", "2020"}, 2, "--version"},
        {"ArrowOnPlanView", {"ねじ穴", "--direction", "←"}, 2, "--direction"},
        {"BadLayer", {"仕上", "--current-layer", "a:b"}, 2, "--current-layer"},
        {"MissingDrawing", {"仕上", "--drawing", "/nonexistent/in.dxf"}, 2, "--drawing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"draw"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CliRun run = this->run(args);
        EXPECT_EQ(run.exit_code, row.exit_code) << run.err;
        if (std::string(row.err).empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err;
        }
    }
}

// Even when the pick is cancelled, --typed lists the insertion answers. Here scale 1 and rotation
// 180 are given for ↓. Each CR is shown as the two characters \r, so no raw CR reaches the output.
TEST_F(PageCli, TypedListingEscapes) {
    const CliRun run =
        this->run({"draw", "仕上", "--direction", "↓", "--pick", "cancel", "--typed"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("\\r s 1 r 180\\r\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

} // namespace
} // namespace tessaly
