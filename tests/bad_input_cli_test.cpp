// Bad values given to every field of every page through tessaly-cli block: the page's message
// (exit 1), a refusal of the argument (exit 2) or a DXF file that ezdxf reads, and never a
// layer name the host would refuse inside that file.
#include "bad_values.h"
#include "cli_runner.h"
#include "ezdxf_audit.h"
#include "platform/cp932.h"
#include "test_bytes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using cli_runner::CliRun;
using test_bytes::read_bytes;
using test_bytes::write_bytes;

using bad_input::bad_values;
using bad_input::BadValue;

// A page of `block`, the arguments that make it read every field below, and the fields.
struct Page {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> fields;
};

// A name the host takes for a layer: not empty, at most 255 bytes, no control character and
// none of the characters its names forbid.
bool valid_layer_name(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    // CP932 trail bytes may be '\\' or '|': the name is checked as UTF-8.
    const auto text = cp932::to_utf8(name);
    if (!text) return false;
    return text->find_first_of("<>/\\\":;?*|=`") == std::string::npos;
}

// The layer names of a DXF file (CP932, CR LF): the entities' group 8 and the LAYER table's
// group 2; and how many model-space entities it holds.
struct DxfLayers {
    std::vector<std::string> layers;
    int entities = 0;
};

DxfLayers read_layers(const std::string& file) {
    const std::vector<std::string> lines = test_bytes::crlf_lines(file);
    DxfLayers out;
    bool in_entities = false;
    bool in_layer = false;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::size_t start = lines[i].find_first_not_of(' ');
        const std::string code = start == std::string::npos ? "" : lines[i].substr(start);
        const std::string& value = lines[i + 1];
        if (code == "0") {
            in_layer = value == "LAYER";
            if (value == "ENDSEC") in_entities = false;
            if (in_entities && value != "VERTEX" && value != "SEQEND") ++out.entities;
        }
        if (code == "2" && value == "ENTITIES") in_entities = true;
        if (code == "8" || (code == "2" && in_layer)) out.layers.push_back(value);
    }
    return out;
}

class BadInputCli : public cli_runner::CliTest<> {
  protected:
    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "runs the CLI with posix_spawn";
#else
        make_folder("tessaly_bad_input_cli_");
#endif
    }
};

TEST_F(BadInputCli, EveryFieldOfEveryPage) {
    const std::string data = (folder_ / "data.txt").string();
    const std::vector<Page> pages = {
        {"ねじ穴",
         {"側面=1", "中心線=1"},
         {"Edit1", "Edit2", "Edit101", "ComboBox101", "ComboBox102", "ComboBox103", "ComboBox104"}},
        {"ボルト",
         {"側面=1", "RadioButton102=1", "--direction", "→"},
         {"ComboBox8", "ComboBox107", "ComboBox109", "ComboBox111"}},
        {"面取寸法", {"--direction", "右下"}, {"Edit3", "Edit103", "ComboBox106"}},
        // The current layer as the host would tell it names the layers of "現在層".
        {"仕上", {"--direction", "↑"}, {"Edit102", "ComboBox105", "--current-layer"}},
        {"キー溝", {"--direction", "←"}, {"Edit201"}},
        {"キー溝", {"種類=上面（両丸形）", "--direction", "←"}, {"Edit202"}},
        {"止め輪溝", {"種類=Ｃ型（軸）", "--direction", "↑"}, {"Edit251"}},
        {"中心線", {"長さ指定=1", "--direction", "→"}, {"Edit4", "Edit101", "ComboBox104"}},
        // The coordinate data comes from a file.
        {"ＸＹ座標", {"--data", data}, {"data"}},
    };
    std::ostringstream list;
    int files = 0;
    for (const Page& page : pages) {
        for (const std::string& field : page.fields) {
            for (const BadValue& value : bad_values()) {
                const std::string name = std::string(page.name) + " " + field + " " + value.name;
                SCOPED_TRACE(name);
                const std::string file = "out" + std::to_string(files + 1) + ".dxf";
                std::vector<std::string> args = {"block", page.name};
                args.insert(args.end(), page.args.begin(), page.args.end());
                if (field == "data") {
                    write_bytes(data, value.text);
                } else if (field == "--current-layer") {
                    args.insert(args.end(), {"画層=現在層", "--current-layer", value.text});
                } else {
                    args.push_back(field + "=" + value.text);
                }
                args.insert(args.end(), {"-o", (folder_ / file).string()});
                const CliRun run = this->run(args);
                ASSERT_TRUE(run.exit_code == 0 || run.exit_code == 1 || run.exit_code == 2)
                    << run.exit_code << " " << run.err;
                if (run.exit_code != 0) {
                    EXPECT_NE(run.err, "");
                    EXPECT_FALSE(fs::exists(folder_ / file)) << "a file beside the message";
                    continue;
                }
                const DxfLayers read = read_layers(read_bytes(folder_ / file));
                for (const std::string& layer : read.layers)
                    EXPECT_TRUE(valid_layer_name(layer)) << "layer \"" << layer << "\"";
                list << file << "\t" << read.entities << "\t" << name << "\n";
                ++files;
            }
        }
    }
    if (files == 0) return;
    if (const auto why = ezdxf_audit::unavailable()) GTEST_SKIP() << *why;
    write_bytes(folder_ / "expected.tsv", list.str());
    const ezdxf_audit::ScriptRun audit =
        ezdxf_audit::run_script("dxf_audit_many.py", {folder_.string()});
    ASSERT_TRUE(audit.exited) << audit.output;
    if (audit.skip) GTEST_SKIP() << *audit.skip;
    EXPECT_EQ(audit.exit_code, 0) << audit.output;
    EXPECT_NE(audit.output.find(std::to_string(files) + " files, 0 with problems"),
              std::string::npos)
        << audit.output;
}

} // namespace
} // namespace tessaly
