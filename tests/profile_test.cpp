// The settings file: reading files as the Windows profile functions write them, typed values,
// edits that keep everything else in place, and saves that never leave a damaged file.
#include "dxf/format_real.h"
#include "platform/cp932.h"
#include "settings/ini_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, removed afterwards.
class ProfileFiles : public ::testing::Test {
  protected:
    // The name joins two random numbers so parallel or repeated runs get separate folders;
    // create_directories returns false when the folder already exists, so the assertion stops the
    // test instead of letting it reuse another run's files.
    void SetUp() override {
        std::random_device random;
        folder_ = fs::temp_directory_path() /
                  ("tessaly_profile_" + std::to_string(random()) + std::to_string(random()));
        ASSERT_TRUE(fs::create_directories(folder_));
    }
    // Write permission is added back to the folder before removal because
    // ReadOnlyFolderReportsFailure strips it, and remove_all could not delete the contents of a
    // folder left read-only; the error_code overloads keep teardown from throwing.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }
    const fs::path& folder() const { return folder_; }

  private:
    fs::path folder_;
};

// Test text is written as UTF-8 but the files hold CP932, so every fixture passes through here; a
// character the codec cannot map records a non-fatal failure and yields an empty string, letting
// the rest of the test still run.
std::string cp932_bytes(std::string_view utf8) {
    const auto bytes = cp932::from_utf8(utf8);
    EXPECT_TRUE(bytes) << "test text not in CP932: " << utf8;
    return bytes.value_or("");
}

// Binary mode keeps "\r\n" and raw lead and trail bytes exactly as given; an ASSERT inside a void
// helper only leaves this helper, not the calling test.
void write_file(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Reads every byte without line-end translation, so CR LF output can be compared exactly; a file
// that cannot be opened reads as an empty string.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Temporary files a save may have left anywhere below `folder`.
std::vector<fs::path> leftovers(const fs::path& folder) {
    // The error_code overloads end the walk quietly on a missing or unreadable folder instead of
    // throwing; only the ".tmp" extension counts, which also catches a "name.crashed.tmp" file.
    std::vector<fs::path> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".tmp") found.push_back(it->path());
    return found;
}

// A kanji whose CP932 trail byte is `trail`, found with the codec rather than trusted from a
// table: first-level kanji start at lead byte 0x88.
std::string kanji_with_trail(unsigned char trail) {
    // A candidate counts only if it decodes and encodes back to the same two bytes, so the
    // returned text is sure to yield the wanted trail byte once cp932_bytes converts it; if no
    // lead byte in the range works, the test fails and gets a placeholder.
    for (int lead = 0x88; lead <= 0x9F; ++lead) {
        const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
        const auto utf8 = cp932::to_utf8(bytes);
        if (utf8 && cp932::from_utf8(*utf8) == bytes) return *utf8;
    }
    ADD_FAILURE() << "no kanji with trail byte " << static_cast<int>(trail);
    return "?";
}

// Every line, the last included, gets an LF, so an empty document joins to an empty string and
// expected texts end in "\n".
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// Fixtures here use LF only; from_bytes accepts that as well as CR LF, and a bad status is
// reported without stopping the caller.
ProfileDocument parsed(std::string_view utf8_with_lf) {
    ProfileLoad load = ProfileDocument::from_bytes(cp932_bytes(utf8_with_lf));
    EXPECT_EQ(load.status, ProfileStatus::ok) << load.error;
    return std::move(load.document);
}

TEST_F(ProfileFiles, ReadsFileAsWindowsProfileFunctionsWriteIt) {
    // A parser that looked for ']' byte by byte would end the section name inside this kanji, and
    // one that looked for '[' would take the key line for a header.
    const std::string close_kanji = kanji_with_trail(0x5D); // its second byte is ']'
    const std::string open_kanji = kanji_with_trail(0x5B);  // its second byte is '['
    const std::string text = "; 設定\r\n"
                             "[画面]\r\n"
                             "autocad=LT 2006\r\n"
                             "LEFT = 120\r\n"
                             "\r\n"
                             "[ねじ穴]\r\n"
                             "深さ=6\r\n"
                             "＋下穴=\"3\"\r\n"
                             "中心線+α=\t2.5  \r\n"
                             "[画層]\r\n"
                             "一覧=現在層,外形\r\n"
                             "[" +
                             close_kanji + "表]\r\n" + open_kanji + "キー=値" + close_kanji +
                             "\r\n"
                             "[ソ]\r\n"
                             "ソ=表\\\r\n"
                             "[引用]\r\n"
                             "両端=\" 前後に空白 \"\r\n"
                             "片側=\"半分\r\n"
                             "空=\"\"\r\n"
                             "中=a\"b\"c\r\n"
                             "等号=a=b\r\n"
                             "単=' 単引用符 '\r\n"
                             "混='a\"\r\n"
                             "単一='\r\n"
                             "[後]\r\n"
                             "; 深さ=99\r\n"
                             "深さ\r\n";
    // Encoding the whole fixture once also checks that every character in it exists in CP932.
    const std::string bytes = cp932_bytes(text);
    // The trap this file sets: the raw bytes hold a ']' inside the section name.
    ASSERT_NE(bytes.find("[" + cp932_bytes(close_kanji).substr(0, 1) + "]"), std::string::npos);
    // Loading from disk covers the same path the program uses, not only from_bytes.
    const fs::path path = folder() / "tessaly.ini";
    write_file(path, bytes);

    const ProfileLoad load = ProfileDocument::load(path);
    ASSERT_EQ(load.status, ProfileStatus::ok) << load.error;
    EXPECT_TRUE(load.error.empty());

    // An empty optional in expected means the lookup must find no key at all, which differs from a
    // key with an empty value.
    struct Row {
        const char* name;
        std::string section;
        std::string key;
        std::optional<std::string> expected;
    };
    // Quotes are removed only when the first and last characters are the same kind of quote: "
    // 前後に空白 " keeps its inner blanks, "\"半分" and "'a\"" stay as written, and a lone quote stays; a
    // line starting with ';' and a line without '=' give no key.
    const Row rows[] = {
        {"key written in another case", "画面", "AutoCAD", "LT 2006"},
        {"blanks around the equals sign", "画面", "Left", "120"},
        {"Japanese section and key", "ねじ穴", "深さ", "6"},
        {"quotes removed", "ねじ穴", "＋下穴", "3"},
        {"tab and spaces trimmed", "ねじ穴", "中心線+α", "2.5"},
        {"comma list", "画層", "一覧", "現在層,外形"},
        {"trail byte ']' in section name", close_kanji + "表", open_kanji + "キー",
         "値" + close_kanji},
        {"trail byte '\\'", "ソ", "ソ", "表\\"},
        {"blanks inside quotes kept", "引用", "両端", " 前後に空白 "},
        {"a single quote stays", "引用", "片側", "\"半分"},
        {"empty quotes", "引用", "空", ""},
        {"inner quotes stay", "引用", "中", "a\"b\"c"},
        {"split at the first equals sign", "引用", "等号", "a=b"},
        {"single quotes removed like double ones", "引用", "単", " 単引用符 "},
        {"quotes that do not match stay", "引用", "混", "'a\""},
        {"a lone single quote stays", "引用", "単一", "'"},
        {"commented-out key", "後", "深さ", std::nullopt},
        {"missing key", "画面", "Top", std::nullopt},
        {"missing section", "ボルト", "分解", std::nullopt},
        {"half-width plus is another key", "ねじ穴", "+下穴", std::nullopt},
    };
    // SCOPED_TRACE puts the row name on every failure, so one broken case is told apart from the
    // rest.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(load.document.value(row.section, row.key), row.expected);
    }
}

// Only A to Z fold: "ABC" finds the section "[Abc]" and "KEY" its "Key=2", while the full-width
// "ＡＢＣ" and "ｋｅｙ" match only when spelled exactly.
TEST(Profile, NamesFoldOnlyAsciiLetters) {
    const ProfileDocument document = parsed("[画面]\n"
                                            "AutoCAD=LT\n"
                                            "[ＡＢＣ]\n"
                                            "ｋｅｙ=1\n"
                                            "[Abc]\n"
                                            "Key=2\n");
    struct Row {
        const char* name;
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {"lower case key", "画面", "autocad", "LT"},
        {"upper case key", "画面", "AUTOCAD", "LT"},
        {"upper case section and key", "ABC", "KEY", "2"},
        {"full-width exact", "ＡＢＣ", "ｋｅｙ", "1"},
        {"full-width letters do not fold (section)", "ａｂｃ", "ｋｅｙ", std::nullopt},
        {"full-width letters do not fold (key)", "ＡＢＣ", "ＫＥＹ", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(document.value(row.section, row.key), row.expected);
    }
}

// "[a]" folds to the same name as "[A]", so every lookup and edit goes to the first section and
// the second "[a]" is never seen, neither its x nor its y.
TEST(Profile, FirstOfDuplicatesIsReadAndWritten) {
    ProfileDocument document = parsed("[A]\n"
                                      "x=1\n"
                                      "X=5\n"
                                      "[a]\n"
                                      "x=2\n"
                                      "y=3\n");
    EXPECT_EQ(document.value("A", "x"), "1");
    // Only the first of two same-named sections is consulted, keys of the second included.
    EXPECT_EQ(document.value("a", "y"), std::nullopt);

    // Within "[A]" the first matching key wins: "X" matches "x=1", which becomes "x=9" and keeps
    // its spelling, while "X=5" below it stays as it was.
    document.set_value("a", "X", "9");
    // "y" is missing from the first "[A]", so it is added after that section's last key, not in
    // the later "[a]" that already has one.
    document.set_value("A", "y", "4");
    EXPECT_EQ(joined(document.lines()), "[A]\n"
                                        "x=9\n"
                                        "X=5\n"
                                        "y=4\n"
                                        "[a]\n"
                                        "x=2\n"
                                        "y=3\n");
}

// Each row is the same two-line file in another form: CR LF, LF, no final line end, and UTF-8
// behind a byte order mark instead of CP932.
TEST(Profile, ReadsLineEndsAndByteOrderMark) {
    struct Row {
        const char* name;
        std::string bytes;
    };
    const Row rows[] = {
        {"CR LF", cp932_bytes("[画面]\r\nキー=値\r\n")},
        {"LF", cp932_bytes("[画面]\nキー=値\n")},
        {"no line end at the end", cp932_bytes("[画面]\r\nキー=値")},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBF[画面]\r\nキー=値\r\n"},
        {"UTF-8 with byte order mark, LF", "\xEF\xBB\xBF[画面]\nキー=値\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ProfileLoad load = ProfileDocument::from_bytes(row.bytes);
        ASSERT_EQ(load.status, ProfileStatus::ok) << load.error;
        EXPECT_EQ(load.document.value("画面", "キー"), "値");
        // Two lines means a final line end does not add an empty line and the byte order mark does
        // not become a line of its own.
        EXPECT_EQ(load.document.lines().size(), 2u);
        // Whatever came in, the file goes out as CP932 with CR LF.
        EXPECT_EQ(load.document.to_bytes(nullptr), cp932_bytes("[画面]\r\nキー=値\r\n"));
    }
}

// Each row stores one value, or none, and reads it back with one typed reader; the fallback is
// kept as text and turned into the reader's type in the switch below.
TEST(Profile, ValueKindsGiveDefaultsForBadValues) {
    enum class Kind { text, integer, real, flag, field };
    struct Row {
        const char* name;
        std::optional<std::string> stored; // the line's value; nothing: no such key
        Kind kind;
        std::string fallback; // as text: an integer, a real, "on"/"off", or the text
        std::string expected;
    };
    // Integers must be the whole value after quotes and blanks are removed: "\" 7 \"" gives 7, but
    // "4.5", "9x" and the too-large "99999999999" give the default 4. Flags are on for any nonzero
    // integer and keep the default otherwise. Field text comes back re-formatted as a number,
    // "6.50" as "6.5", or as the formatted default.
    const Row rows[] = {
        {"text", "LT 2006", Kind::text, "LT 2000", "LT 2006"},
        {"text empty is kept", "", Kind::text, "現在層", ""},
        {"text missing", std::nullopt, Kind::text, "現在層", "現在層"},
        {"integer", "50", Kind::integer, "4", "50"},
        {"integer negative", "-120", Kind::integer, "4", "-120"},
        {"integer quoted", "\" 7 \"", Kind::integer, "4", "7"},
        {"integer empty", "", Kind::integer, "4", "4"},
        {"integer not a number", "abc", Kind::integer, "4", "4"},
        {"integer with fraction", "4.5", Kind::integer, "4", "4"},
        {"integer with trailing text", "9x", Kind::integer, "4", "4"},
        {"integer overflow", "99999999999", Kind::integer, "4", "4"},
        {"integer missing", std::nullopt, Kind::integer, "4", "4"},
        {"real", "1.5", Kind::real, "3", "1.5"},
        {"real exponent", "1e2", Kind::real, "3", "100"},
        {"real empty", "", Kind::real, "3", "3"},
        {"real not a number", "x", Kind::real, "3", "3"},
        {"real full-width digits", "１", Kind::real, "3", "3"},
        {"real missing", std::nullopt, Kind::real, "30", "30"},
        {"flag 2 is on", "2", Kind::flag, "off", "on"},
        {"flag -1 is on", "-1", Kind::flag, "off", "on"},
        {"flag 0 is off", "0", Kind::flag, "on", "off"},
        {"flag x keeps default on", "x", Kind::flag, "on", "on"},
        {"flag x keeps default off", "x", Kind::flag, "off", "off"},
        {"flag empty", "", Kind::flag, "on", "on"},
        {"flag missing", std::nullopt, Kind::flag, "on", "on"},
        {"field text", "6.50", Kind::field, "6", "6.5"},
        {"field text with blanks", "  2 ", Kind::field, "6", "2"},
        {"field text abc gives default", "abc", Kind::field, "6", "6"},
        {"field text empty gives default", "", Kind::field, "3", "3"},
        {"field text missing", std::nullopt, Kind::field, "0.5", "0.5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A missing key leaves the section empty, so "missing" and "empty" rows really test
        // different documents.
        std::string text = "[ボルト]\n";
        if (row.stored) text += "細線色=" + *row.stored + "\n";
        const ProfileDocument document = parsed(text);
        std::string got;
        switch (row.kind) {
            case Kind::text:
                got = document.read_text("ボルト", "細線色", row.fallback);
                break;
            case Kind::integer:
                got =
                    std::to_string(document.read_int("ボルト", "細線色", std::stoi(row.fallback)));
                break;
            case Kind::real:
                // Reals are compared as format_real text, so "1e2" must read as 100 and print as
                // "100".
                got = format_real(document.read_real("ボルト", "細線色", std::stod(row.fallback)));
                break;
            case Kind::flag:
                got = document.read_flag("ボルト", "細線色", row.fallback == "on") ? "on" : "off";
                break;
            case Kind::field:
                // The fallback goes in as a number and comes out as text: 0.5 prints as "0.5" and
                // 6 as "6".
                got = document.read_field_text("ボルト", "細線色", std::stod(row.fallback));
                break;
        }
        EXPECT_EQ(got, row.expected);
    }
}

// Each row writes one value into an empty document and checks the single key line produced;
// together they show the exact text each writer stores.
TEST(Profile, WritersStoreTheirKindsText) {
    struct Row {
        const char* name;
        void (*write)(ProfileDocument&);
        const char* line;
    };
    // Reals use a capital exponent, 1e-5 as "1E-5"; flags are stored as 1 or 0; field text is
    // stored exactly as typed, even "abc" or "6.50". Text is wrapped in double quotes when it has
    // a leading blank or starts and ends with quotes, so reading strips only the added pair; a
    // quote in the middle needs none.
    const Row rows[] = {
        {"integer", [](ProfileDocument& d) { d.write_int("s", "k", -42); }, "k=-42"},
        {"real", [](ProfileDocument& d) { d.write_real("s", "k", 0.1); }, "k=0.1"},
        {"real small", [](ProfileDocument& d) { d.write_real("s", "k", 1e-5); }, "k=1E-5"},
        {"flag on", [](ProfileDocument& d) { d.write_flag("s", "k", true); }, "k=1"},
        {"flag off", [](ProfileDocument& d) { d.write_flag("s", "k", false); }, "k=0"},
        {"field text not a number", [](ProfileDocument& d) { d.write_field_text("s", "k", "abc"); },
         "k=abc"},
        {"field text exactly as typed",
         [](ProfileDocument& d) { d.write_field_text("s", "k", "6.50"); }, "k=6.50"},
        {"text", [](ProfileDocument& d) { d.write_text("s", "k", "現在層,外形"); },
         "k=現在層,外形"},
        {"text leading space", [](ProfileDocument& d) { d.write_text("s", "k", " C1"); },
         "k=\" C1\""},
        {"text in quotes", [](ProfileDocument& d) { d.write_text("s", "k", "\"a\""); },
         "k=\"\"a\"\""},
        {"text in single quotes", [](ProfileDocument& d) { d.write_text("s", "k", "'a'"); },
         "k=\"'a'\""},
        {"text between two kinds of quote",
         [](ProfileDocument& d) { d.write_text("s", "k", "'a\""); }, "k=\"'a\"\""},
        {"a quote inside only", [](ProfileDocument& d) { d.write_text("s", "k", "a'b"); }, "k=a'b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProfileDocument document;
        row.write(document);
        // Writing into an empty document creates the section header as the first line, with no
        // blank line before it.
        EXPECT_EQ(joined(document.lines()), std::string("[s]\n") + row.line + "\n");
    }
}

TEST(Profile, ValuesSurviveARoundTrip) {
    // Each value is one the reader would otherwise change: leading or trailing blanks, quotes at
    // either end, a leading ';' or '[', an '=' or a trail byte '\\'.
    const char* values[] = {
        "plain",
        "  leading spaces",
        "trailing spaces  ",
        "\tleading tab",
        "\"quoted\"",
        "\"",
        "\"\"",
        "a\"b",
        "",
        "=x=",
        "; no comment",
        "[no section]",
        "  ",
        "全角　空白　",
        " \"both\" ",
        "ソ表\\",
        "'single'",
        "'",
        "''",
        "'mixed\"",
        "\"mixed'",
    };
    for (const char* value : values) {
        SCOPED_TRACE(value);
        ProfileDocument document;
        // The full-width section and key names check that CP932 names survive the trip as well as
        // the value.
        document.set_value("文字取得、置換", "１元", value);
        std::string error;
        // An empty result here means the value could not be encoded, and the error text says why.
        const auto bytes = document.to_bytes(&error);
        ASSERT_TRUE(bytes) << error;
        const ProfileLoad load = ProfileDocument::from_bytes(*bytes);
        ASSERT_EQ(load.status, ProfileStatus::ok) << load.error;
        EXPECT_EQ(load.document.value("文字取得、置換", "１元"), value);
    }
}

TEST(Profile, EditsLandInTheirPlace) {
    struct Row {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    // A new key goes right after the section's last key line, so blank lines and comments that
    // lead to the next section stay with it; a section without keys takes it right under the
    // header. A new section follows one blank line, which is not doubled when the file already
    // ends blank. A key before any header is in no section, and "[a" lacking ']' is no header, so
    // "[a]" is added.
    const Row rows[] = {
        {"new key after the last key, before blank lines", "[a]\nx=1\n\n[b]\ny=2\n", "a", "z", "v",
         "[a]\nx=1\nz=v\n\n[b]\ny=2\n"},
        {"new key before comments leading to the next section", "[a]\nx=1\n; b follows\n[b]\n", "a",
         "z", "v", "[a]\nx=1\nz=v\n; b follows\n[b]\n"},
        {"new key in a section without keys", "[a]\n; nothing yet\n\n[b]\n", "a", "z", "v",
         "[a]\nz=v\n; nothing yet\n\n[b]\n"},
        {"new key in the last section with trailing blank", "[b]\ny=2\n\n", "B", "z", "v",
         "[b]\ny=2\nz=v\n\n"},
        {"new section after content", "[a]\nx=1\n", "c", "z", "v", "[a]\nx=1\n\n[c]\nz=v\n"},
        {"new section after a blank line", "[a]\nx=1\n\n", "c", "z", "v", "[a]\nx=1\n\n[c]\nz=v\n"},
        {"new section in an empty file", "", "c", "z", "v", "[c]\nz=v\n"},
        {"key before any section belongs to none", "x=1\n[a]\n", "a", "x", "v", "x=1\n[a]\nx=v\n"},
        {"changed value keeps the key's spelling and blanks", "[a]\n  X = 1\n", "a", "x", "2",
         "[a]\n  X = 2\n"},
        {"unchanged value leaves the line alone", "[a]\nx = \"1\"  \n", "a", "x", "1",
         "[a]\nx = \"1\"  \n"},
        {"a '[' without ']' is no section", "[a\nx=1\n", "a", "x", "2", "[a\nx=1\n\n[a]\nx=2\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProfileDocument document = parsed(row.before);
        document.set_value(row.section, row.key, row.value);
        EXPECT_EQ(joined(document.lines()), row.after);
        // changed() must be true exactly when the text differs, so a save with nothing new can be
        // told apart from one that must be written.
        EXPECT_EQ(document.changed(), std::string_view(row.before) != row.after);
    }
    // The value holds a line break, which a single line cannot carry; only changed() is checked
    // here, and the save test below expects the message.
    ProfileDocument refused = parsed("[a]\nx=1\n");
    refused.set_value("a", "x", "1\n2");
    EXPECT_TRUE(refused.changed()); // saving reports the refusal
}

// A missing file is not an error: status missing, no message, and every read gives its default, so
// the program can start with no settings file.
TEST_F(ProfileFiles, MissingFileGivesDefaultsAndIsCreatedByTheFirstSave) {
    const fs::path path = folder() / "tessaly.ini";
    ProfileLoad load = ProfileDocument::load(path);
    EXPECT_EQ(load.status, ProfileStatus::missing);
    EXPECT_TRUE(load.error.empty());
    EXPECT_EQ(load.document.read_int("画面", "2014cmnd", 50), 50);
    EXPECT_EQ(load.document.read_field_text("ねじ穴", "深さ", 6), "6");

    load.document.write_int("画面", "Left", 1200);
    load.document.write_text("画面", "AutoCAD", "LT 2000");
    load.document.write_text("画層", "一覧", "現在層");
    load.document.write_field_text("ねじ穴", "深さ", "6");
    std::string error;
    ASSERT_TRUE(load.document.save(path, &error)) << error;
    // Sections appear in the order of their first write, each after one blank line, and the whole
    // file is CP932 with CR LF.
    EXPECT_EQ(read_file(path), cp932_bytes("[画面]\r\n"
                                           "Left=1200\r\n"
                                           "AutoCAD=LT 2000\r\n"
                                           "\r\n"
                                           "[画層]\r\n"
                                           "一覧=現在層\r\n"
                                           "\r\n"
                                           "[ねじ穴]\r\n"
                                           "深さ=6\r\n"));
    // After a successful save no temporary file may remain beside the settings file.
    EXPECT_TRUE(leftovers(folder()).empty());
}

TEST_F(ProfileFiles, HandEditedFileKeepsEverythingInPlace) {
    const fs::path path = folder() / "tessaly.ini";
    {
        ProfileDocument document;
        document.write_int("画面", "Left", 100);
        document.write_int("画面", "Top", 300);
        document.write_field_text("ねじ穴", "深さ", "6");
        // The leading blank makes the writer store this value in quotes, so the reload above gets
        // " 外形" back.
        document.write_text("ねじ穴", "太線画層", " 外形");
        std::string error;
        ASSERT_TRUE(document.save(path, &error)) << error;
    }
    {
        const ProfileLoad load = ProfileDocument::load(path);
        ASSERT_EQ(load.status, ProfileStatus::ok) << load.error;
        EXPECT_EQ(load.document.read_int("画面", "Top", 0), 300);
        EXPECT_EQ(load.document.read_text("ねじ穴", "太線画層", ""), " 外形");
    }

    // Someone edits the file by hand, with LF line ends and notes of their own.
    write_file(path, cp932_bytes("; 手で書いたメモ\n"
                                 "[画面]\n"
                                 "left=100\n"
                                 "Top = \"300\"\n"
                                 "色=青\n"
                                 "\n"
                                 "[自分用]\n"
                                 "; 消さないで\n"
                                 "項目=そのまま\n"
                                 "\n"
                                 "[ねじ穴]\n"
                                 "深さ=6\n"
                                 "太線画層=\" 外形\"\n"
                                 "\n"
                                 "; 末尾のコメント\n"));

    // Each write below targets a different rule: "Left" updates the lower-case "left" line, "Top"
    // and "太線画層" match the stored values after quote removal and stay as written, "＋下穴" is added
    // after the last key of its section, and "[ボルト]" comes at the end, after the trailing comment.
    ProfileLoad load = ProfileDocument::load(path);
    ASSERT_EQ(load.status, ProfileStatus::ok) << load.error;
    ProfileDocument& document = load.document;
    document.write_int("画面", "Left", 250);
    document.write_int("画面", "Top", 300);
    document.write_field_text("ねじ穴", "深さ", "abc");
    document.write_text("ねじ穴", "太線画層", " 外形");
    document.write_field_text("ねじ穴", "＋下穴", "3");
    document.write_flag("ボルト", "分解", true);
    std::string error;
    ASSERT_TRUE(document.save(path, &error)) << error;

    EXPECT_EQ(read_file(path), cp932_bytes("; 手で書いたメモ\r\n"
                                           "[画面]\r\n"
                                           "left=250\r\n"
                                           "Top = \"300\"\r\n"
                                           "色=青\r\n"
                                           "\r\n"
                                           "[自分用]\r\n"
                                           "; 消さないで\r\n"
                                           "項目=そのまま\r\n"
                                           "\r\n"
                                           "[ねじ穴]\r\n"
                                           "深さ=abc\r\n"
                                           "太線画層=\" 外形\"\r\n"
                                           "＋下穴=3\r\n"
                                           "\r\n"
                                           "; 末尾のコメント\r\n"
                                           "\r\n"
                                           "[ボルト]\r\n"
                                           "分解=1\r\n"));

    // Written again unchanged, the file stays byte for byte; the next start sees defaults
    // only where the stored text is no number.
    const ProfileLoad again = ProfileDocument::load(path);
    ASSERT_EQ(again.status, ProfileStatus::ok) << again.error;
    // "abc" was stored as typed, so on the next start the field text reader gives the default,
    // formatted as "6".
    EXPECT_EQ(again.document.read_field_text("ねじ穴", "深さ", 6), "6");
    EXPECT_EQ(again.document.value("自分用", "項目"), "そのまま");
    const std::string before = read_file(path);
    // A save with no edits writes the same bytes back.
    ASSERT_TRUE(again.document.save(path, &error)) << error;
    EXPECT_EQ(read_file(path), before);
}

// Each row prepares a target, optionally loads it, edits the document and expects the save to fail
// with in_message in its error text, leaving any old file, folder and the temporary folder as they
// were.
TEST_F(ProfileFiles, FailedSaveReportsAndLeavesOldFile) {
    const std::string old_bytes = cp932_bytes("[画面]\r\nAutoCAD=LT 2000\r\n");
    struct Row {
        const char* name;
        fs::path (*prepare)(const fs::path& folder); // returns the target path
        void (*edit)(ProfileDocument&);
        const char* in_message;
    };
    const auto set_version = [](ProfileDocument& d) { d.write_text("画面", "AutoCAD", "LT 2006"); };
    // The first two rows fail while making the temporary file, so the message names it; a folder
    // in the target's place names the file; the rest are rejected before writing and name the
    // offending section, key or rule.
    const Row rows[] = {
        {"folder is a regular file",
         [](const fs::path& f) {
             write_file(f / "plain.txt", "x");
             return f / "plain.txt" / "tessaly.ini";
         },
         set_version, "temporary"},
        {"folder does not exist", [](const fs::path& f) { return f / "gone" / "tessaly.ini"; },
         set_version, "temporary"},
        {"a folder where the file should be",
         [](const fs::path& f) {
             fs::create_directory(f / "taken.ini");
             return f / "taken.ini";
         },
         set_version, "taken.ini"},
        {"value CP932 cannot encode", [](const fs::path& f) { return f / "emoji.ini"; },
         [](ProfileDocument& d) { d.write_text("画面", "AutoCAD", "LT 😀"); }, "[画面] AutoCAD"},
        {"Korean key", [](const fs::path& f) { return f / "korean.ini"; },
         [](ProfileDocument& d) { d.write_int("画面", "한", 1); }, "code page 932"},
        {"line break in a value", [](const fs::path& f) { return f / "break.ini"; },
         [](ProfileDocument& d) { d.write_text("画面", "AutoCAD", "LT\r\n[x]"); }, "line break"},
        {"equals sign in a key", [](const fs::path& f) { return f / "equals.ini"; },
         [](ProfileDocument& d) { d.write_int("画面", "a=b", 1); }, "a=b"},
        {"bracket in a section name", [](const fs::path& f) { return f / "bracket.ini"; },
         [](ProfileDocument& d) { d.write_int("画]面", "Left", 1); }, "画]面"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path path = row.prepare(folder());
        // True only for the row whose parent is plain.txt; the check below proves nothing appeared
        // under a regular file.
        const bool had_file = fs::is_regular_file(path.parent_path());
        // Every row that has a real folder and no target yet gets an old file to protect, so the
        // checks below show it survived the failed save.
        if (!fs::exists(path) && fs::is_directory(path.parent_path())) write_file(path, old_bytes);
        const std::string before = fs::is_regular_file(path) ? read_file(path) : "";
        const bool was_directory = fs::is_directory(path);

        ProfileDocument document;
        // Only a regular file is loaded; for the folder rows the edit goes into an empty document.
        if (fs::is_regular_file(path)) {
            ProfileLoad load = ProfileDocument::load(path);
            ASSERT_EQ(load.status, ProfileStatus::ok) << load.error;
            document = std::move(load.document);
        }
        row.edit(document);
        std::string error;
        EXPECT_FALSE(document.save(path, &error));
        EXPECT_NE(error.find(row.in_message), std::string::npos) << error;
        // A missing or non-regular target reads as empty text, matching how before was taken.
        EXPECT_EQ(fs::is_regular_file(path) ? read_file(path) : "", before);
        EXPECT_EQ(fs::is_directory(path), was_directory);
        EXPECT_FALSE(had_file && fs::exists(path));
        EXPECT_TRUE(leftovers(folder()).empty());
    }
}

TEST_F(ProfileFiles, ReadOnlyFolderReportsFailure) {
    const fs::path locked = folder() / "locked";
    fs::create_directory(locked);
    write_file(locked / "tessaly.ini", "[a]\r\nx=1\r\n");
    // The folder keeps read and search but loses write, so the file can be loaded but no temporary
    // file can be made beside it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes through a read-only folder; the cases above cover the path then.
    if (std::FILE* probe = std::fopen((locked / "probe").string().c_str(), "wb")) {
        std::fclose(probe);
        GTEST_SKIP() << "this user can write into a read-only folder";
    }
    // Reading still works; only the save must fail.
    ProfileLoad load = ProfileDocument::load(locked / "tessaly.ini");
    ASSERT_EQ(load.status, ProfileStatus::ok) << load.error;
    load.document.write_int("a", "x", 2);
    std::string error;
    EXPECT_FALSE(load.document.save(locked / "tessaly.ini", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(read_file(locked / "tessaly.ini"), "[a]\r\nx=1\r\n");
}

// Each row gets its own file name so one row cannot affect another; a file that does not decode,
// or a folder in its place, loads as unreadable.
TEST_F(ProfileFiles, UnreadableFileIsNeverOverwritten) {
    struct Row {
        const char* name;
        std::optional<std::string> bytes; // nothing: a folder in the file's place
    };
    // The first three rows hold bytes that decode neither as CP932 nor, after a byte order mark,
    // as UTF-8; "lead byte at the end" stops after a lead byte with nothing to follow.
    const Row rows[] = {
        {"bad CP932 trail byte", "[\x89\xE6\x96\xCA]\r\nLeft=\x81\x7F\r\n"},
        {"lead byte at the end", "[a]\r\nx=1\x82"},
        {"byte order mark then not UTF-8", "\xEF\xBB\xBF[a]\r\nx=\x82\xA0\r\n"},
        {"a folder in the file's place", std::nullopt},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path path = folder() / ("settings" + std::to_string(index++) + ".ini");
        if (row.bytes)
            write_file(path, *row.bytes);
        else
            fs::create_directory(path);

        ProfileLoad load = ProfileDocument::load(path);
        EXPECT_EQ(load.status, ProfileStatus::unreadable);
        // The message must name the file, so the user can find which settings file failed.
        EXPECT_NE(load.error.find(path.filename().string()), std::string::npos) << load.error;
        EXPECT_EQ(load.document.read_int("画面", "Left", 7), 7);

        load.document.write_int("画面", "Left", 1);
        std::string error;
        // Even after an edit, saving over an unreadable file is refused, so settings that could
        // not be read are never lost.
        EXPECT_FALSE(load.document.save(path, &error));
        EXPECT_FALSE(error.empty());
        if (row.bytes)
            EXPECT_EQ(read_file(path), *row.bytes);
        else
            EXPECT_TRUE(fs::is_directory(path));
    }
    EXPECT_TRUE(leftovers(folder()).empty());
}

TEST_F(ProfileFiles, UnreadableByPermissionIsNeverOverwritten) {
    const fs::path path = folder() / "tessaly.ini";
    write_file(path, "[a]\r\nx=1\r\n");
    // With no permissions the file cannot be opened; the probe skips the test for a user who reads
    // it anyway.
    fs::permissions(path, fs::perms::none);
    if (std::FILE* probe = std::fopen(path.string().c_str(), "rb")) {
        std::fclose(probe);
        GTEST_SKIP() << "this user reads files without read permission";
    }
    ProfileLoad load = ProfileDocument::load(path);
    EXPECT_EQ(load.status, ProfileStatus::unreadable);
    std::string error;
    EXPECT_FALSE(load.document.save(path, &error));
    // Read permission comes back only so the test can check that the bytes were left as they were.
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(read_file(path), "[a]\r\nx=1\r\n");
}

// save accepts a hook that is called with the temporary file after it is written and before it
// replaces the target; a hook returning false makes the save fail there, as a crash would.
TEST_F(ProfileFiles, CrashDuringSaveNeverLeavesADamagedFile) {
    const fs::path path = folder() / "tessaly.ini";
    ProfileDocument old_document;
    old_document.write_text("画面", "AutoCAD", "LT 2000");
    old_document.write_field_text("ねじ穴", "深さ", "6");
    std::string error;
    ASSERT_TRUE(old_document.save(path, &error)) << error;
    const std::string old_bytes = read_file(path);

    // The copy starts from the saved state, so its own bytes differ from old_bytes only in the two
    // edited values.
    ProfileDocument new_document = old_document;
    new_document.write_text("画面", "AutoCAD", "LT 2006");
    new_document.write_field_text("ねじ穴", "深さ", "8");
    const std::string new_bytes = new_document.to_bytes(nullptr).value_or("");

    {
        SCOPED_TRACE("failure between the temporary file and the rename");
        bool hook_ran = false;
        EXPECT_FALSE(new_document.save(path, &error, [&](const fs::path& temporary) {
            hook_ran = true;
            // At this point the new content is complete on disk and the old file untouched.
            EXPECT_EQ(temporary.parent_path().string(), path.parent_path().string());
            EXPECT_EQ(read_file(temporary), new_bytes);
            EXPECT_EQ(read_file(path), old_bytes);
            return false;
        }));
        EXPECT_TRUE(hook_ran);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(read_file(path), old_bytes);
        EXPECT_TRUE(leftovers(folder()).empty());
    }
    {
        SCOPED_TRACE("process killed while writing the temporary file");
        // What a killed process leaves: half of the new content under a temporary name.
        bool hook_ran = false;
        fs::path stranded;
        EXPECT_FALSE(new_document.save(path, &error, [&](const fs::path& temporary) {
            hook_ran = true;
            stranded = temporary;
            stranded += ".crashed.tmp";
            write_file(stranded, new_bytes.substr(0, new_bytes.size() / 2));
            return false;
        }));
        ASSERT_TRUE(hook_ran);
        const ProfileLoad load = ProfileDocument::load(path);
        ASSERT_EQ(load.status, ProfileStatus::ok) << load.error;
        EXPECT_EQ(load.document.value("画面", "AutoCAD"), "LT 2000");
        EXPECT_EQ(load.document.value("ねじ穴", "深さ"), "6");
        EXPECT_EQ(read_file(path), old_bytes);

        // The next run saves normally next to the stranded file.
        ASSERT_TRUE(new_document.save(path, &error)) << error;
        EXPECT_EQ(read_file(path), new_bytes);
        const std::vector<fs::path> left = leftovers(folder());
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left.front().string(), stranded.string());
    }
}

// Only the last extension is replaced, so "tessaly.v2.exe" gives "tessaly.v2.ini", and a name
// without one gets ".ini" added.
TEST(Profile, SettingsPathReplacesTheExtension) {
    struct Row {
        const char* name;
        fs::path executable;
        fs::path expected;
    };
    const Row rows[] = {
        {"exe", fs::path("dir") / "tessaly.exe", fs::path("dir") / "tessaly.ini"},
        {"no extension", fs::path("dir") / "tessaly", fs::path("dir") / "tessaly.ini"},
        {"dots in the name", fs::path("dir") / "tessaly.v2.exe",
         fs::path("dir") / "tessaly.v2.ini"},
        {"Japanese name", fs::path(u8"製図") / u8"パレット.exe",
         fs::path(u8"製図") / u8"パレット.ini"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Paths are compared as strings, which checks the Japanese names as well as the extension.
        EXPECT_EQ(settings_path_for(row.executable).string(), row.expected.string());
    }
}

} // namespace
} // namespace tessaly
