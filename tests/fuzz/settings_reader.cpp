// Fuzz target: a settings file as a person may have edited it. Reading never fails, and what
// the palette saves from it reads back to the same file: no setting drifts from one start to
// the next.
#include "settings/ini_file.h"
#include "settings/palette_settings.h"
#include "tables/screw_hole_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::string> load_and_save(const tessaly::ProfileDocument& document,
                                         const tessaly::ScrewHoleTable& holes) {
    const tessaly::WorkArea area{0, 0, 1920, 1040};
    const auto settings = tessaly::load_palette_settings(document, area, 113, 600, holes);
    tessaly::ProfileDocument copy = document;
    if (!tessaly::save_palette_settings(copy, settings).empty()) return std::nullopt;
    return copy.to_bytes(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto load = tessaly::ProfileDocument::from_bytes(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (load.status != tessaly::ProfileStatus::ok) return 0;
    const auto holes = tessaly::builtin_screw_hole_table();
    const auto first = load_and_save(load.document, holes);
    if (!first) return 0;
    const auto again = tessaly::ProfileDocument::from_bytes(*first);
    if (again.status != tessaly::ProfileStatus::ok) std::abort();
    const auto second = load_and_save(again.document, holes);
    if (!second || *second != *first) std::abort();
    return 0;
}
