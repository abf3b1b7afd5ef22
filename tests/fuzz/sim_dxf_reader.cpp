// Fuzz target: the substitute host's DXF reader, which reads any block file it is handed.
#include "sim_host/dxf_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result =
        tessaly::sim::read_dxf(std::string_view(reinterpret_cast<const char*>(data), size));
    // Either content or a reason: a refused file always says why.
    if (!result.content && result.error.message.empty()) std::abort();
    return 0;
}
