// What a generator hands to the host link: one block to insert.
#pragma once

#include <string>

namespace tessaly {

/// One block as a generator built it; insert_dxf_block carries it out.
struct BlockPlan {
    std::string name;     ///< block name, also the block file's base name
    std::string entities; ///< DXF entity fragments, in drawing order
    int angle = 0;        ///< insertion angle in degrees
    bool explode = true;
    std::string point; ///< insertion point text; empty: the user places the block
};

/// A message a page check shows; the request ends with it.
struct PageMessage {
    enum class Kind { confirmation, information, critical };
    Kind kind = Kind::confirmation;
    std::string text;
};

} // namespace tessaly
