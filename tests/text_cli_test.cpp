// tessaly-cli texts and block-name: the text tools on files, as a script would run them.
#include "cli_runner.h"
#include "platform/cp932.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using cli_runner::CliRun;
using cli_runner::run_cli;

// Each test gets its own folder under the system temp directory, named after the test, so tests do
// not share files; SetUp first removes anything an earlier interrupted run left there, and
// TearDown deletes the folder.
class TextsCli : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("tessaly-texts-cli-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Writes the UTF-8 text as CP932 bytes and returns the path as a string for a CLI argument;
    // the text must convert, since the optional from from_utf8 is dereferenced.
    std::string write(const std::string& name, const std::string& utf8_lines) {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << *cp932::from_utf8(utf8_lines);
        return path.string();
    }
    CliRun run(const std::vector<std::string>& args) { return run_cli(folder_, args); }

    fs::path folder_;
};

// Ends in a slash so fixture file names are appended straight to it.
const std::string fixture = std::string(TESSALY_TEST_DATA_DIR) + "/text_tools/";

TEST_F(TextsCli, DxfFileAsListOrTable) {
    // One CLI run per row: exact standard output, exact exit code, and a piece standard error must
    // contain; an empty err matches any error output, because find of an empty string returns 0.
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int exit_code;
        std::string out;
        std::string err; // a part of standard error
    };
    const std::string lf = fixture + "other_program_r2000_lf.dxf";
    const Row rows[] = {
        {"search and code order",
         {"texts", "dxf", lf, "検索=r1", "ComboBox2=コード順"},
         0,
         "R1C0\r\nR1C1\r\nR1C2\r\n",
         ""},
        {"memo appended",
         {"texts", "dxf", lf, "Edit1=ねじ", "Memo1=前\r\n", "CheckBox5=1"},
         0,
         "前\r\nねじ M6\r\n",
         ""},
        {"memo cleared without 追加",
         {"texts", "dxf", lf, "Edit1=ねじ", "Memo1=前"},
         0,
         "ねじ M6\r\n",
         ""},
        {"replacement row by label",
         {"texts", "dxf", lf, "Edit1=上段", "置換2=1"},
         0,
         "上段,下段\r\n",
         ""},
        {"no kind",
         {"texts", "dxf", lf, "CheckBox1=0", "CheckBox2=0"},
         1,
         "",
         "対象が選択されていません。"},
        {"bad tolerance",
         {"texts", "dxf", lf, "ComboBox2=表形式", "Edit3=a"},
         1,
         "",
         "横ずれ／縦ずれを入力して下さい。"},
        {"missing file", {"texts", "dxf", "nothing.dxf"}, 1, "", "を開けません。"},
        {"disabled control", {"texts", "dxf", lf, "ComboBox2=選択順", "寸法=1"}, 2, "", "無効"},
        {"unknown control", {"texts", "dxf", lf, "Edit99=1"}, 2, "", "Edit99"},
        {"no route", {"texts", lf}, 2, "", "dxf"},
    };
    // Exit codes as the rows set them: 0 with output, 1 when the run is refused with a message (no
    // kind, bad tolerance, missing file), 2 for arguments that cannot be taken. Memo1 is kept and
    // the texts appended only with CheckBox5=1; without it the output is the texts alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun result = run(row.args);
        EXPECT_EQ(result.exit_code, row.exit_code) << result.err;
        EXPECT_EQ(result.out, row.out);
        EXPECT_NE(result.err.find(row.err), std::string::npos) << result.err;
    }
}

TEST_F(TextsCli, ListingAndBlockName) {
    const std::string history =
        write("history.txt", "コマンド: list オブジェクトを選択: 1 個を検出\r\n"
                             "                  TEXT    画層: \"0\"\r\n"
                             "                 文字 %%c10\r\n"
                             "                  MTEXT    画層: \"0\"\r\n"
                             "                 内容:    A\\PB\r\n"
                             "                  ブロック参照    画層: \"0\"\r\n"
                             "                 ブロック名: \"BOLT\"  \r\n");
    // With --version "LT 2006" the listing is read: %%c becomes φ and the MTEXT's \P puts A and B
    // on separate lines. Without --version the same history ends with exit 1 and the message
    // below.
    CliRun result = run({"texts", "listing", history, "--version", "LT 2006"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "φ10\r\nA\r\nB\r\n");
    result = run({"texts", "listing", history});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "選択された数が多すぎて表示できません。\n");
    // block-name gives the quoted name with its trailing spaces dropped; an unknown version is an
    // argument error, exit 2.
    result = run({"block-name", history, "--version", "LT 2014"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "BOLT\n");
    result = run({"block-name", history, "--version", "LT 2099"});
    EXPECT_EQ(result.exit_code, 2);
}

// Settings row 1 is on and replaces 下段 with X, so the fixture's 上段\P下段 becomes 上段\PX before the
// split: a search for 上段 gives only 上段, and a search for X finds the replaced half.
TEST_F(TextsCli, SettingsFileGivesTheReplacementRows) {
    const std::string settings =
        write("tessaly.ini", "[文字取得、置換]\r\n１有無=1\r\n１元=下段\r\n１先=X\r\n");
    const CliRun result = run(
        {"texts", "dxf", fixture + "other_program_r2000.dxf", "--settings", settings, "検索=上段"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "上段\r\n");
    const CliRun x = run(
        {"texts", "dxf", fixture + "other_program_r2000.dxf", "--settings", settings, "検索=X"});
    EXPECT_EQ(x.out, "X\r\n");
}

} // namespace
} // namespace tessaly
