// The layer record of each palette page: which layer or colour every pen of a request uses.
#pragma once

#include "dxf/dxf_writer.h"

#include <string>
#include <string_view>

namespace tessaly {

/// The layer choice that stands for the host's current layer.
inline constexpr std::string_view current_layer_choice = "現在層";

/// A layer combo's text as a layer name: "現在層" and an empty choice give `current_layer`.
std::string resolve_layer(std::string_view choice, const std::string& current_layer);

/// 仕上: the finish mark's layer combo (ComboBox105), mode "層".
struct_dxf_layer finish_mark_layers(std::string_view layer_choice,
                                    const std::string& current_layer);

/// 面取寸法: the chamfer label's layer combo (ComboBox106); no mode.
struct_dxf_layer chamfer_layers(std::string_view layer_choice, const std::string& current_layer);

/// The bolt panel's pen choices as the controls show them.
struct BoltLayerChoices {
    std::string thick_layer;   ///< ComboBox107
    bool colour_mode = true;   ///< RadioButton101 色 ticked (else 画層)
    std::string thin_colour;   ///< ComboBox108
    std::string thin_layer;    ///< ComboBox109
    std::string hidden_colour; ///< ComboBox110
    std::string hidden_layer;  ///< ComboBox111
};

/// ボルト: mode "色" or "層" by the radio buttons; colours as chosen, layers resolved.
struct_dxf_layer bolt_layers(const BoltLayerChoices& choices, const std::string& current_layer);

/// キー溝: thick and hidden pens on the current layer, mode "層".
struct_dxf_layer keyway_layers(const std::string& current_layer);

/// 止め輪溝: as the keyway.
struct_dxf_layer ring_groove_layers(const std::string& current_layer);

/// 中心線: the centre pen on the screw-hole panel's centre-line combo (ComboBox104).
struct_dxf_layer centre_line_layers(std::string_view centre_layer_choice,
                                    const std::string& current_layer);

/// ＸＹ座標: the current layer as the thick layer; no mode.
struct_dxf_layer xy_data_layers(const std::string& current_layer);

} // namespace tessaly
