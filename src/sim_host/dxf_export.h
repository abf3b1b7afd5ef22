// The substitute host's whole drawing as a DXF R12 file, so a user can take the result into
// another CAD: header, line types, layers, text style, block definitions and entities.
#pragma once

#include "dxf/dxf_writer.h"
#include "platform/cp932.h"
#include "sim_host/drawing.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tessaly::sim {

/// Writes the drawing's groups: HEADER ($ACADVER AC1009, $DWGCODEPAGE ANSI_932, $INSBASE,
/// $EXTMIN, $EXTMAX, $CLAYER), TABLES (LTYPE with every line type of the drawing and any that
/// a layer or entity names without the drawing declaring it, LAYER with every layer, STYLE
/// STANDARD), BLOCKS (every definition, plus an empty one for a block that is referenced but
/// not defined, so the file stays whole), ENTITIES and EOF. Control characters in texts are
/// written in the DXF caret form ("^J"), so no value can break a line.
void write_drawing_dxf(TagSink& sink, const Drawing& drawing);

/// The whole file as CP932 bytes with CR LF line ends. A name or text that CP932 cannot hold
/// gives nothing and fills `error` with the DXF line that holds it.
std::optional<std::string> drawing_dxf_cp932(const Drawing& drawing,
                                             cp932::CodecError* error = nullptr);

/// Writes the file through a temporary file beside it, so a failure leaves an existing file
/// as it was. False with a readable message in `error` when it cannot.
bool save_drawing_dxf(const Drawing& drawing, const std::filesystem::path& path,
                      std::string* error = nullptr);

} // namespace tessaly::sim
