// The layer record of each palette page.
#include "draw/page_layers.h"

namespace tessaly {

// Builds the struct_dxf_layer that each palette page sends with its request, setting a layer for
// each pen and, for some pages, a mode and colours. Layer combo texts go through resolve_layer, so
// "現在層" or an empty choice becomes the host's current layer. Pages without a combo use the current
// layer directly. Fields a page does not set keep the defaults of struct_dxf_layer.
std::string resolve_layer(std::string_view choice, const std::string& current_layer) {
    if (choice.empty() || choice == current_layer_choice) return current_layer;
    return std::string(choice);
}

struct_dxf_layer finish_mark_layers(std::string_view layer_choice,
                                    const std::string& current_layer) {
    struct_dxf_layer layers;
    layers.thick_layer = resolve_layer(layer_choice, current_layer);
    layers.mode = std::string(mode_layer);
    return layers;
}

// Unlike the finish mark, the chamfer label leaves the mode at its default.
struct_dxf_layer chamfer_layers(std::string_view layer_choice, const std::string& current_layer) {
    struct_dxf_layer layers;
    layers.thick_layer = resolve_layer(layer_choice, current_layer);
    return layers;
}

struct_dxf_layer bolt_layers(const BoltLayerChoices& choices, const std::string& current_layer) {
    struct_dxf_layer layers;
    layers.thick_layer = resolve_layer(choices.thick_layer, current_layer);
    // Colours are copied without resolving. Layers are resolved even when colour mode is chosen.
    layers.mode = std::string(choices.colour_mode ? mode_colour : mode_layer);
    layers.thin_colour = choices.thin_colour;
    layers.thin_layer = resolve_layer(choices.thin_layer, current_layer);
    layers.hidden_colour = choices.hidden_colour;
    layers.hidden_layer = resolve_layer(choices.hidden_layer, current_layer);
    return layers;
}

// Both of the pens draw_keyway can choose, thick and hidden, land on the current layer.
struct_dxf_layer keyway_layers(const std::string& current_layer) {
    struct_dxf_layer layers;
    layers.thick_layer = current_layer;
    layers.mode = std::string(mode_layer);
    layers.hidden_layer = current_layer;
    return layers;
}

struct_dxf_layer ring_groove_layers(const std::string& current_layer) {
    return keyway_layers(current_layer);
}

struct_dxf_layer centre_line_layers(std::string_view centre_layer_choice,
                                    const std::string& current_layer) {
    struct_dxf_layer layers;
    layers.mode = std::string(mode_layer);
    // Only the centre pen gets a layer here.
    layers.centre_layer = resolve_layer(centre_layer_choice, current_layer);
    return layers;
}

struct_dxf_layer xy_data_layers(const std::string& current_layer) {
    struct_dxf_layer layers;
    layers.thick_layer = current_layer;
    return layers;
}

} // namespace tessaly
