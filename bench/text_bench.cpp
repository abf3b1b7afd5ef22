// The DXF route at scale: a host export of 100,000 texts read and arranged as a table.
// `tessaly-text-bench --write-export FILE` writes that export for the comparison script
// (bench/text_table_vs_ezdxf.py); without it the timings run.
#include "sim_host/drawing.h"
#include "sim_host/dxf_export_2000.h"
#include "text_tools/dxf_texts.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numeric>
#include <string>

namespace tessaly {
namespace {

// The grid is 250 columns by 400 rows. export_bytes places the columns 30 units apart and the rows
// 8 units apart.
constexpr int kColumns = 250;
constexpr int kRows = 400; // 100,000 cells

// A parts list drawn as a grid of texts, each a little off its grid point as drawn by hand.
std::string export_bytes() {
    sim::Drawing drawing;
    std::vector<std::size_t> all;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            sim::Entity e;
            e.kind = sim::EntityKind::text;
            // The small offset keeps each text near its grid point. For row 1, column 2: x = 60 +
            // 0.1·((7+2)%5) = 60.4 and y = −8 + 0.05·((1+6)%7) = −8. The offsets stay at most 0.4
            // in x and 0.3 in y, well inside the spacing.
            e.p1 = {column * 30.0 + 0.1 * ((row * 7 + column) % 5),
                    -row * 8.0 + 0.05 * ((row + column * 3) % 7)};
            e.height = 3;
            e.text = "部品" + std::to_string(row) + "-" + std::to_string(column);
            // Every tenth cell along each diagonal (row+column divisible by 10) is marked
            // multiline, so the reader sees both kinds of text.
            e.multiline = (row + column) % 10 == 0;
            drawing.add_entity(e);
            // all holds 0, 1, 2, … in the order the entities are added, and is handed to the
            // export as the entities to write.
            all.push_back(all.size());
        }
    }
    return *sim::dxf2000_cp932(drawing, all);
}

const std::string& export_file() {
    // The function-local static is built once, on first use. This keeps building the drawing out
    // of every timed loop, and --write-export and the benchmarks get the same bytes.
    static const std::string bytes = export_bytes();
    return bytes;
}

TextToolOptions table_options() {
    TextToolOptions o;
    o.sort = "表形式";
    return o;
}

void BM_ReadExport(benchmark::State& state) {
    const std::string& bytes = export_file();
    for (auto _ : state)
        benchmark::DoNotOptimize(read_dxf_texts(bytes));
    // The total is iterations times export size, so the report shows read throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadExport)->Unit(benchmark::kMillisecond);

void BM_ReadAndArrangeTable(benchmark::State& state) {
    const std::string& bytes = export_file();
    const TextToolOptions options = table_options();
    for (auto _ : state) {
        // Each iteration times the whole route: read, select, build lines, then finish them with
        // commas.
        const DxfTexts texts = read_dxf_texts(bytes);
        const auto lines = finish_text_list(
            entry_lines(select_entries(texts.entries, options), options, 1.0, 1.0), ",", options);
        // Passing the data pointer to DoNotOptimize keeps the finished lines from being optimised
        // away.
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_ReadAndArrangeTable)->Unit(benchmark::kMillisecond);

void BM_ArrangeTable(benchmark::State& state) {
    const TextToolOptions options = table_options();
    // Reading and selection run once, before the loop, so only build_text_table is timed. Items
    // processed counts the selected entries on every iteration.
    const auto entries = select_entries(read_dxf_texts(export_file()).entries, options);
    for (auto _ : state)
        benchmark::DoNotOptimize(build_text_table(entries, 1.0, 1.0, "\t"));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entries.size()));
}
BENCHMARK(BM_ArrangeTable)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaly

int main(int argc, char** argv) {
    // Only exactly "--write-export FILE" writes the export. Any other arguments go to the
    // benchmark library, which takes its own flags.
    if (argc == 3 && std::strcmp(argv[1], "--write-export") == 0) {
        const std::string& bytes = tessaly::export_file();
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Exits 1 when opening or writing the file left the stream failed.
        return out ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
