// A tolerant DXF R12 text reader for the substitute host's block insertion: it reads what a
// block file can hold (line types, layers, blocks and the common entities), skips what it
// cannot use with a note, and refuses a file whose structure is broken.
#pragma once

#include "sim_host/drawing.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::sim {

/// Something the reader met, at a 1-based line of the file (0: the file as a whole).
struct DxfNote {
    std::size_t line = 0;
    std::string message;
};

/// What a DXF file holds, in the file's own coordinates.
struct DxfContent {
    Point base;                      ///< $INSBASE: the point that becomes the block's origin
    std::vector<LineType> linetypes; ///< the LTYPE table
    std::vector<Layer> layers;       ///< the LAYER table
    std::vector<Block> blocks;       ///< the BLOCKS section, entities relative to each base
    std::vector<Entity> entities;    ///< the ENTITIES section
};

struct DxfReadResult {
    /// Nothing when the file is malformed; `error` then says where and why.
    std::optional<DxfContent> content;
    DxfNote error;
    /// Entities and groups that were skipped, with the reason.
    std::vector<DxfNote> skipped;
};

/// Reads DXF text given as CP932 bytes. A code line without its value line, a code that is not
/// an integer, a number group whose value is no number, bytes that are not CP932, and a
/// section, table, block or polyline that does not end give an error. The work is one pass
/// over the file, so any input ends.
DxfReadResult read_dxf(std::string_view cp932_bytes);

} // namespace tessaly::sim
