// Bolt pages shared by the generator, CLI and host tests: pages set as the CLI sets them, the
// entities of a block read back from its DXF groups, and their extents.
#pragma once

#include "control_values.h"
#include "draw/bolt.h"
#include "draw/bolt_page.h"
#include "tables/bolt_tables.h"
#include "tables/screw_hole_table.h"
#include "test_bytes.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaly::bolt_cases {

using control_values::Values;

/// The palette's default page with `values` set, then the page logic run, as the CLI does: a
/// length given is typed after size, kind and view have rebuilt the length list.
inline BoltPage page_of(const FastenerTables& tables, const Values& values) {
    const ScrewHoleTable holes = builtin_screw_hole_table();
    BoltPage page;
    std::optional<std::string> typed_length;
    for (const auto& [name, value] : values) {
        const auto error = set_bolt_control(holes, page, name, value);
        EXPECT_FALSE(error) << name << "=" << value << ": " << error.value_or("");
        if (bolt_control(name) == "ComboBox8") typed_length = value;
    }
    bolt_page_changed(tables, page);
    if (typed_length) page.length = *typed_length;
    bolt_pen_mode_changed(page);
    return page;
}

/// One entity read back from the fragments: its type, pen groups and numeric groups.
struct Entity {
    std::string type;
    std::string layer;
    std::string line_type;
    int colour = 256; ///< 256: no group 62 (by layer)
    std::map<int, double> g;
};

/// Reads entity fragments (every line ended by CR LF) back into entities.
inline std::vector<Entity> entities_of(std::string_view text) {
    const std::vector<std::string> lines = test_bytes::crlf_lines(text);
    EXPECT_EQ(lines.size() % 2, 0u);
    std::vector<Entity> entities;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::stoi(lines[i]);
        const std::string& value = lines[i + 1];
        if (code == 0) {
            entities.push_back({value, "", "", 256, {}});
            continue;
        }
        if (entities.empty()) {
            ADD_FAILURE() << "group " << code << " before any entity";
            continue;
        }
        Entity& e = entities.back();
        if (code == 8) {
            e.layer = value;
        } else if (code == 6) {
            e.line_type = value;
        } else if (code == 62) {
            e.colour = std::stoi(value);
        } else {
            std::size_t used = 0;
            const double number = std::stod(value, &used);
            EXPECT_EQ(used, value.size()) << "group " << code << " value " << value;
            EXPECT_TRUE(std::isfinite(number)) << "group " << code << " value " << value;
            e.g[code] = number;
        }
    }
    return entities;
}

/// A bounding box; empty until a point is added.
struct Box {
    double x0 = std::numeric_limits<double>::infinity();
    double y0 = std::numeric_limits<double>::infinity();
    double x1 = -std::numeric_limits<double>::infinity();
    double y1 = -std::numeric_limits<double>::infinity();

    void add(double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    void add(const Box& other) {
        add(other.x0, other.y0);
        add(other.x1, other.y1);
    }
};

/// The extents of an arc of radius r about (cx, cy), counter-clockwise from `start` to `end`
/// degrees: its end points and every axis point the sweep passes.
inline Box arc_box(double cx, double cy, double r, double start, double end) {
    const auto point = [&](Box& box, double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        box.add(cx + r * std::cos(a), cy + r * std::sin(a));
    };
    Box box;
    const auto wrap = [](double degrees) {
        const double d = std::fmod(degrees, 360.0);
        return d < 0 ? d + 360 : d;
    };
    const double s = wrap(start);
    double sweep = wrap(end) - s;
    if (sweep <= 0) sweep += 360;
    point(box, start);
    point(box, end);
    for (int quadrant = 0; quadrant < 8; ++quadrant) {
        const double axis = 90.0 * quadrant;
        if (axis > s && axis < s + sweep) point(box, axis);
    }
    return box;
}

/// The extents of the LINE, CIRCLE and ARC entities read back.
inline Box extents(const std::vector<Entity>& entities) {
    Box box;
    for (const Entity& e : entities) {
        if (e.type == "LINE") {
            box.add(e.g.at(10), e.g.at(20));
            box.add(e.g.at(11), e.g.at(21));
        } else if (e.type == "CIRCLE") {
            const double r = e.g.at(40);
            box.add(e.g.at(10) - r, e.g.at(20) - r);
            box.add(e.g.at(10) + r, e.g.at(20) + r);
        } else if (e.type == "ARC") {
            box.add(arc_box(e.g.at(10), e.g.at(20), e.g.at(40), e.g.at(50), e.g.at(51)));
        } else {
            ADD_FAILURE() << "unexpected entity " << e.type;
        }
    }
    return box;
}

/// How many entities of `type` there are.
inline std::size_t count_of(const std::vector<Entity>& entities, std::string_view type) {
    return static_cast<std::size_t>(std::count_if(entities.begin(), entities.end(),
                                                  [&](const Entity& e) { return e.type == type; }));
}

} // namespace tessaly::bolt_cases
