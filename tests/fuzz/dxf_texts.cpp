// Fuzz target: the DXF text reader of the text acquisition window and what follows it: the
// entry selection, the table arrangement and the finishing step.
#include "text_tools/dxf_texts.h"

#include "base/number.h"
#include "text_tools/text_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A kept coordinate is a number with at most four decimals.
void check_coordinate(const std::string& value) {
    if (value.empty()) return;
    if (!tessaly::parse_real(value)) std::abort();
    const std::size_t point = value.find('.');
    if (point != std::string::npos && value.size() - point - 1 > 4) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the window's checks, the order, the tolerances and a replacement row.
    const std::uint8_t setup = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const tessaly::DxfTexts found = tessaly::read_dxf_texts(bytes);
    for (const tessaly::DxfTextEntry& e : found.entries) {
        check_coordinate(e.x);
        check_coordinate(e.y);
        if (e.kind != "TEXT" && e.kind != "引出" && e.kind != "寸法" && e.kind != "MTEXT")
            std::abort();
    }

    tessaly::TextToolOptions options;
    options.text = (setup & 1u) != 0;
    options.leader = (setup & 2u) != 0;
    options.dimension = (setup & 4u) != 0;
    options.exact = (setup & 8u) != 0;
    options.sort = (setup & 16u) != 0 ? "表形式" : "コード順";
    options.rows[1].on = (setup & 32u) != 0;
    if (options.exact && !found.entries.empty())
        options.search = found.entries.front().text.substr(0, 2);
    const std::vector<tessaly::DxfTextEntry> selected =
        tessaly::select_entries(found.entries, options);
    // Selecting only drops entries.
    if (selected.size() > found.entries.size()) std::abort();

    const double tolerance = (setup & 64u) != 0 ? 0.0 : 1.0;
    const std::vector<std::string> table =
        tessaly::build_text_table(selected, tolerance, tolerance, "\t");
    // Every row holds at least one entry, so a table never has more rows than entries.
    if (table.size() > selected.size()) std::abort();

    const std::vector<std::string> lines =
        tessaly::entry_lines(selected, options, tolerance, tolerance);
    const std::vector<std::string> finished =
        tessaly::finish_text_list(lines, (setup & 128u) != 0 ? "," : "", options);
    // With no search, no replacement and no paragraph mark the finishing step keeps one line
    // per line.
    bool marks = false;
    for (const std::string& line : lines)
        marks = marks || line.find('\\') != std::string::npos;
    if (options.search.empty() && !options.rows[1].on && !marks && finished.size() != lines.size())
        std::abort();
    return 0;
}
