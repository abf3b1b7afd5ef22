// Fuzz target: the substitute host's command line, fed as the palette feeds it (CP932 bytes by
// copy-data or through the clipboard), with scripted picks and Esc among the input. The
// commands that write a file at a typed path (dxfout) are replaced by one that refuses, so no
// input can write, overwrite or truncate a file anywhere; reading commands (-insert) stay.
#include "platform/cp932.h"
#include "platform/sim_desktop.h"
#include "sim_host/command_interpreter.h"
#include "sim_host/sim_host.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Stands in for a command that would write a file: it ends at once as a failed command does.
class RefusedWriter final : public tessaly::sim::Command {
  public:
    void start(tessaly::sim::CommandContext& ctx) override { ctx.fail("fuzz: no file writing"); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const std::array<const char*, 5> versions = {"LT 2000", "LT 2006", "LT 2014", "2002",
                                                        "2006"};
    tessaly::SimDesktop desktop;
    tessaly::sim::HostOptions options;
    options.version = versions[data[0] % versions.size()];
    tessaly::sim::SimHost host(desktop, options);
    host.add_command("dxfout", [] { return std::make_unique<RefusedWriter>(); });
    // The second byte scripts the user's answers to point prompts: a pick or an Esc each.
    for (int i = 0; i < 4; ++i) {
        if (data[1] & (1u << i))
            host.queue_pick({double(i * 10), double(i * 5)});
        else if (data[1] & (0x10u << i))
            host.queue_cancel();
    }
    // Inputs are separated by NUL bytes, each delivered whole as the palette delivers one.
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        const std::string_view chunk = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (const auto text = tessaly::cp932::to_utf8(chunk)) host.type(*text);
        for (int i = 0; i < 4; ++i)
            desktop.pump_messages();
        if (host.closed()) break;
    }
    return 0;
}
