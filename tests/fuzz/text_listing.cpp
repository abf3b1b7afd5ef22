// Fuzz target: the readers of a host history the text tools copy: the listing parser, the block
// name of a listing, the selection count and the cancel test.
#include "text_tools/text_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the checks the window would have and the host's idle prompt.
    tessaly::TextToolOptions options;
    options.text = (data[0] & 1u) != 0;
    options.leader = (data[0] & 2u) != 0;
    const std::string_view idle_prompt = (data[0] & 4u) != 0 ? "コマンド: " : "ｺﾏﾝﾄﾞ: ";
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // The history as the host link hands it on: one string per line, no line breaks.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            lines.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }

    // Each listed text comes from one history line, so there are never more texts than lines,
    // and a text is never longer than the whole history.
    if (const auto texts = tessaly::parse_list_output(lines, idle_prompt, options)) {
        if (texts->size() > lines.size()) std::abort();
        for (const std::string& t : *texts)
            if (t.size() > text.size()) std::abort();
        if (!options.text && !options.leader && !texts->empty()) std::abort();
    }
    // A block name is a piece of one line: never longer than it, never holding a line break.
    const std::string name = tessaly::block_name_from_listing(lines, idle_prompt);
    if (name.size() > text.size() || name.find_first_of("\r\n") != std::string::npos) std::abort();
    (void)tessaly::selection_was_made(lines);
    (void)tessaly::history_shows_cancel(lines, idle_prompt);
    // An empty history never shows a selection.
    if (tessaly::selection_was_made({})) std::abort();
    return 0;
}
