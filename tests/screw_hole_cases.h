// Screw-hole pages shared by the generator and CLI tests: pages set as the CLI sets them, the
// golden cases, and the golden file comparison.
#pragma once

#include "control_values.h"
#include "draw/screw_hole.h"
#include "tables/screw_hole_table.h"
#include "test_bytes.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::screw_hole_cases {

using control_values::Values;
using test_bytes::read_bytes;
using test_bytes::write_bytes;

/// The palette's default page with `values` set, then the page logic run, as the CLI does.
inline ScrewHolePage page_of(const Values& values) {
    const ScrewHoleTable table = builtin_screw_hole_table();
    ScrewHolePage page;
    for (const auto& [name, value] : values) {
        const auto error = set_screw_hole_control(table, page, name, value);
        EXPECT_FALSE(error) << name << "=" << value << ": " << error.value_or("");
    }
    screw_hole_kind_changed(table, page);
    return page;
}

/// One golden file: the page, the direction pressed and the host's current layer.
struct GoldenCase {
    std::string name; ///< base name of tests/golden/screw_hole/<name>.dxf
    Values values;
    std::string direction;
    std::string current_layer;
};

/// Each kind, plan and side view, 破線, centre lines, and Japanese layer names in CP932.
inline std::vector<GoldenCase> golden_cases() {
    return {
        {"tap_blind_plan_m3_default", {}, "作図", "0"},
        {"tap_blind_side_m6_centre",
         {{"ComboBox1", "M6"},
          {"CheckBox2", "1"},
          {"CheckBox1", "1"},
          {"ComboBox101", "A"},
          {"ComboBox102", "B"},
          {"ComboBox103", "C"},
          {"ComboBox104", "D"}},
         "→",
         "0"},
        {"tap_through_side_m10_hidden",
         {{"呼び", "M10"},
          {"種類", "タップ（貫）"},
          {"側面", "1"},
          {"深さ", "15"},
          {"実線／破線", "破線"}},
         "↑",
         "0"},
        {"clearance_plan_m8_centre_hidden",
         {{"ComboBox1", "M8"},
          {"ComboBox2", "ボルト穴"},
          {"ComboBox3", "破線"},
          {"CheckBox1", "1"},
          {"Edit101", "1.5"}},
         "↓",
         "外形線"},
        {"counterbore_plan_m5",
         {{"ComboBox1", "M5"}, {"ComboBox2", "座ぐり"}, {"ComboBox101", "外形"}},
         "作図",
         "0"},
        {"counterbore_side_m12_centre",
         {{"ComboBox1", "M12"},
          {"ComboBox2", "座ぐり"},
          {"CheckBox2", "1"},
          {"Edit1", "20"},
          {"CheckBox1", "1"},
          {"ComboBox102", "細線"},
          {"ComboBox104", "中心線"}},
         "←",
         "0"},
        {"countersink_plan_m2_centre",
         {{"ComboBox1", "M2"}, {"ComboBox2", "皿座ぐり"}, {"CheckBox1", "1"}},
         "↓",
         "0"},
        {"countersink_side_m4_hidden_centre",
         {{"ComboBox1", "M4"},
          {"ComboBox2", "皿座ぐり"},
          {"CheckBox2", "1"},
          {"Edit1", "8"},
          {"ComboBox3", "破線"},
          {"CheckBox1", "1"},
          {"ComboBox103", "隠れ線"}},
         "↓",
         "0"},
    };
}

/// tests/golden/screw_hole, beside the test data folder.
inline std::filesystem::path golden_folder() {
    return std::filesystem::path(TESSALY_TEST_DATA_DIR).parent_path() / "golden" / "screw_hole";
}

/// True when this run rewrites the golden files instead of comparing with them.
inline bool updating_golden() {
    const char* value = std::getenv("UPDATE_GOLDEN");
    return value != nullptr && std::string_view(value) == "1";
}

} // namespace tessaly::screw_hole_cases
