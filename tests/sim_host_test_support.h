// Shared set-up for the substitute host's tests: a host on a fresh desktop, pumping, a
// temporary folder per test, and the pen record of the blocks written for it.
#pragma once

#include "dxf/dxf_writer.h"
#include "platform/sim_desktop.h"
#include "sim_host/sim_host.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::sim::testing {

/// The five versions, in the order the palette lists them.
inline const std::vector<std::string> all_versions = {"LT 2000", "LT 2006", "LT 2014", "2002",
                                                      "2006"};

/// A host of one version on its own desktop.
struct HostBench {
    explicit HostBench(std::string version = "LT 2000", HostOptions options = {}) {
        options.version = std::move(version);
        host = std::make_unique<SimHost>(desktop, std::move(options));
    }

    /// Runs what is posted to the desktop (the scripted picks) until nothing is left to do.
    void pump() {
        for (int i = 0; i < 20; ++i)
            desktop.pump_messages();
    }

    /// Types the text and lets the host take its scripted picks.
    void run(std::string_view text) {
        host->type(text);
        pump();
    }

    /// The history lines added since the last call.
    std::vector<std::string> new_lines() {
        const auto& h = host->history();
        std::vector<std::string> lines(h.begin() + static_cast<std::ptrdiff_t>(seen), h.end());
        seen = h.size();
        return lines;
    }

    bool history_has(std::string_view line) const {
        for (const std::string& l : host->history())
            if (l == line) return true;
        return false;
    }

    SimDesktop desktop;
    std::unique_ptr<SimHost> host;
    std::size_t seen = 0;
};

/// A folder of its own for one test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tessaly_sim_host_") + info->test_suite_name() + "_" +
                           info->name() + "_" + std::to_string(counter++);
        for (char& c : name)
            if (c == '/' || c == ' ') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// Writes the bytes into a file of the folder and returns its path as UTF-8 text.
    std::string write(const std::string& file_name, std::string_view bytes) const {
        const auto file = path_ / file_name;
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        const std::u8string text = file.u8string();
        return std::string(text.begin(), text.end());
    }

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// The palette's pen record in colour mode, for the blocks the tests write for the host to read.
inline struct_dxf_layer colour_layer() {
    struct_dxf_layer layer;
    layer.thick_layer = "外形線";
    layer.mode = "色";
    layer.thin_colour = "3";
    layer.hidden_colour = "5";
    layer.centre_colour = "1";
    return layer;
}

} // namespace tessaly::sim::testing
