// The substitute host's DXF 2000 export of selected objects, as its "dxfout" writes it: code
// page ANSI_932, group codes right-aligned, objects of model space owned by handle "2", and
// the text of a dimension inside its anonymous "*D" block, owned by that block.
#pragma once

#include "dxf/dxf_writer.h"
#include "platform/cp932.h"
#include "sim_host/drawing.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaly::sim {

/// The handle that owns every object of model space in the export.
inline constexpr std::string_view model_space_owner = "2";

/// Writes the groups of the export of `objects` (indices into the drawing's entities, in
/// order; each once). A block reference whose block name begins with "*D" is a dimension.
void write_dxf2000(TagSink& sink, const Drawing& drawing, const std::vector<std::size_t>& objects);

/// The whole export as CP932 bytes with CR LF line ends; nothing, with `error` filled, when a
/// name or text has no CP932 form.
std::optional<std::string> dxf2000_cp932(const Drawing& drawing,
                                         const std::vector<std::size_t>& objects,
                                         cp932::CodecError* error = nullptr);

/// Splits a multiline text into the chunks of at most 250 CP932 bytes the format stores it
/// in (groups 3, then the last as group 1), never inside a character.
std::vector<std::string> mtext_chunks(std::string_view text);

} // namespace tessaly::sim
