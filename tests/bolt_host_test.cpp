// The bolt page end to end: every kind in side and top view with spring and plain washer, drawn
// by draw_bolt and inserted through the host link into the substitute host at a scripted pick,
// then read back from the host's drawing: entity counts, extents, line types per line style,
// colours or layers per pen mode, and exploded entities or one block reference.
#include "bolt_cases.h"
#include "draw/bolt.h"
#include "draw/bolt_page.h"
#include "host/host_link.h"
#include "platform/sim_desktop.h"
#include "sim_host/sim_host.h"
#include "tables/bolt_tables.h"
#include "tables/screw_hole_table.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using namespace bolt_cases;
using sim::EntityKind;

constexpr double tol = 1e-6;
const sim::Point pick{100, 50};

// What one kind looks like at M4, 20 long, with both washers (T = 1 + 0.8 = 1.8), in block
// coordinates: side-view extents with and without the shank, the top view's radius and count.
struct KindRow {
    std::string kind;
    double side_half_width; // the widest of head, washers and thread
    double side_top;        // the head's highest point
    double side_bottom;     // the shank's end
    double top_radius;      // the outermost circle or corner in top view
    std::size_t top_count;  // entities in top view
};

const std::vector<KindRow>& kind_rows() {
    static const std::vector<KindRow> rows = {
        // Heads on the washers: 9 wide plain washer; the shank ends at T − L = −18.2.
        {"六角穴付ボルト", 4.5, 1.8 + 4, -18.2, 4.5, 10},
        {"六角ボルト", 4.5, 1.8 + 2.8, -18.2, 4.5, 14},
        {"六角ナット", 4.5, 1.8 + 3.2, 0, 4.5, 16},
        {"なべ小ねじ", 4.5, 1.8 + 2.6, -18.2, 4.5, 23},
        {"丸小ねじ", 4.5, 1.8 + 2.6, -18.2, 4.5, 23},
        {"トラス小ねじ", 4.7, 1.8 + 2.5, -18.2, 4.7, 21},         // head 9.4 wide
        {"バインド小ねじ", 4.5, 1.8 + 1.7 + 0.8, -18.2, 4.5, 22}, // body and crown
        // Countersunk M4: K = 2.3, E = 0.15; no washers; the length includes the head.
        {"皿小ねじ", 4, -0.15, -20.15, 4, 21},
        {"丸皿小ねじ", 4, 0.9 - 0.15, -20.15, 4, 21},
        // Set screw: its top face on the surface, no washers.
        {"止めねじ", 2, 0, -20, 2, 8},
    };
    return rows;
}

// The box of an entity as the host holds it (lines, circles, arcs).
Box box_of(const sim::Entity& e) {
    Box box;
    switch (e.kind) {
        case EntityKind::line:
            box.add(e.p1.x, e.p1.y);
            box.add(e.p2.x, e.p2.y);
            break;
        case EntityKind::circle:
            box.add(e.p1.x - e.radius, e.p1.y - e.radius);
            box.add(e.p1.x + e.radius, e.p1.y + e.radius);
            break;
        case EntityKind::arc:
            box.add(arc_box(e.p1.x, e.p1.y, e.radius, e.start_angle, e.end_angle));
            break;
        default:
            ADD_FAILURE() << "an entity the bolt page never draws";
    }
    return box;
}

// The box of block coordinates turned by `angle` (a multiple of 90) and moved to the pick.
Box placed_box(const Box& box, int angle) {
    const double a = angle * std::acos(-1.0) / 180;
    const double c = std::round(std::cos(a)), s = std::round(std::sin(a));
    Box out;
    for (const double x : {box.x0, box.x1})
        for (const double y : {box.y0, box.y1})
            out.add(pick.x + x * c - y * s, pick.y + x * s + y * c);
    return out;
}

// Back from the drawing to block coordinates.
sim::Entity unplaced(const sim::Entity& e, int angle) {
    const sim::Entity moved = sim::placed(e, {{-pick.x, -pick.y}, 1, 0});
    return sim::placed(moved, {{0, 0}, 1, static_cast<double>(-angle)});
}

struct Case {
    const KindRow* row;
    bool side;
    std::string style;
    bool colour_mode;
    bool explode;
    std::string direction;
};

class BoltHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("tessaly-bolt-host-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Draws the case into a fresh host and checks what the drawing holds.
    void draw_and_check(const Case& c) {
        const KindRow& row = *c.row;
        const bool set_screw = row.kind == "止めねじ";
        const bool nut = row.kind == "六角ナット";
        const Values values = {{"呼び", "M4"},
                               {"種類", row.kind},
                               {"側面", c.side ? "1" : "0"},
                               {"長さ", "20"},
                               {"SW", "1"},
                               {"W", "1"},
                               {"実線／破線", c.style},
                               {"分解", c.explode ? "1" : "0"},
                               {c.colour_mode ? "色" : "画層", "1"},
                               {"太線画層", "外形"},
                               {"細線色", "3"},
                               {"細線画層", "細線"},
                               {"破線色", "5"},
                               {"破線画層", "隠れ線"}};
        const BoltPage page = page_of(tables_, values);
        ASSERT_FALSE(check_bolt_page(tables_, page).has_value());
        const BlockPlan plan =
            draw_bolt(tables_, holes_, page, c.direction, bolt_page_layers(page, "0"));
        const std::size_t planned = entities_of(plan.entities).size();

        SimDesktop desktop;
        sim::SimHost host(desktop, {.version = "LT 2000"});
        HostLink link(desktop);
        link.apply_target_version("LT 2000");
        link.set_block_folders({folder_});
        ASSERT_TRUE(link.capture());
        host.queue_pick(pick);
        const InsertResult result =
            link.insert_dxf_block(plan.name, plan.entities, plan.angle, plan.explode, plan.point);
        ASSERT_TRUE(result.inserted) << result.error;
        EXPECT_EQ(host.prompt(), host.idle_prompt());

        // Exploded: the entities themselves and no definition; kept: one reference.
        std::vector<sim::Entity> drawn;
        const std::vector<sim::Entity>& entities = host.drawing().entities();
        if (c.explode) {
            drawn = entities;
            EXPECT_EQ(host.drawing().find_block(plan.name), nullptr) << "purged";
        } else {
            ASSERT_EQ(entities.size(), 1u);
            const sim::Entity& reference = entities[0];
            ASSERT_EQ(reference.kind, EntityKind::insert);
            EXPECT_EQ(reference.block, plan.name);
            const sim::Block* block = host.drawing().find_block(plan.name);
            ASSERT_NE(block, nullptr) << "the definition stays with its reference";
            for (const sim::Entity& e : block->entities)
                drawn.push_back(
                    sim::placed(e, {reference.p1, reference.scale, reference.rotation}));
        }
        EXPECT_FALSE(fs::exists(folder_ / (plan.name + ".dxf")));

        // Counts: as planned; the top views as the heads and washers make them.
        EXPECT_EQ(drawn.size(), planned);
        if (!c.side) {
            EXPECT_EQ(drawn.size(), row.top_count);
        }

        // Extents, turned by the button's angle (the nut half a turn further).
        Box want;
        if (c.side) {
            const bool shank = c.style != "首下無し";
            want.add(-row.side_half_width, shank ? row.side_bottom : 0);
            want.add(row.side_half_width, row.side_top);
        } else {
            want.add(-row.top_radius, -row.top_radius);
            want.add(row.top_radius, row.top_radius);
        }
        const int angle = angle_of_direction(c.direction) + (nut && c.side ? 180 : 0);
        EXPECT_EQ(plan.angle, angle);
        want = placed_box(want, angle);
        Box got;
        for (const sim::Entity& e : drawn)
            got.add(box_of(e));
        EXPECT_NEAR(got.x0, want.x0, tol);
        EXPECT_NEAR(got.y0, want.y0, tol);
        EXPECT_NEAR(got.x1, want.x1, tol);
        EXPECT_NEAR(got.y1, want.y1, tol);

        // Line types per line style; pens per pen mode.
        std::size_t thin = 0;
        for (const sim::Entity& e : drawn) {
            bool hidden = false;
            if (c.style == "破線") {
                hidden = true;
            } else if (c.style == "首下破線") {
                // Below the part's surface the shank is hidden; the heads and washers above it
                // stay solid, except the set screw's thread.
                if (c.side)
                    hidden = set_screw || box_of(unplaced(e, angle)).y0 < -tol;
                else
                    hidden = set_screw && e.kind == EntityKind::circle;
            }
            EXPECT_EQ(e.linetype, hidden ? "HIDDEN" : "CONTINUOUS");
            if (c.colour_mode) {
                EXPECT_EQ(e.layer, "外形");
                if (hidden) {
                    EXPECT_EQ(e.colour, 5);
                } else {
                    EXPECT_TRUE(e.colour == 256 || e.colour == 3) << e.colour;
                }
                thin += e.colour == 3;
            } else {
                EXPECT_EQ(e.colour, 256);
                if (hidden) {
                    EXPECT_EQ(e.layer, "隠れ線");
                } else {
                    EXPECT_TRUE(e.layer == "外形" || e.layer == "細線") << e.layer;
                }
                thin += e.layer == "細線";
            }
        }
        // Thin lines: the thread's minor diameter and run-out of a solid shank; the nut's
        // major diameter and the set screw's minor one in top view.
        bool want_thin = false;
        if (c.side)
            want_thin = !nut && c.style == "実線";
        else if (nut)
            want_thin = c.style != "破線";
        else if (set_screw)
            want_thin = c.style == "実線" || c.style == "首下無し";
        EXPECT_EQ(thin > 0, want_thin) << thin << " thin entities";
    }

    void run_view(bool side) {
        const std::vector<std::string> arrows = {"↓", "→", "↑", "←"};
        int turn = 0;
        for (const KindRow& row : kind_rows()) {
            for (std::size_t s = 0; s < bolt_line_styles.size(); ++s) {
                const std::string style(bolt_line_styles[s]);
                const bool countersunk = row.kind == "皿小ねじ" || row.kind == "丸皿小ねじ";
                // The page checks refuse these before anything is drawn.
                if (style == "首下無し" && (row.kind == "止めねじ" || (side && countersunk)))
                    continue;
                for (const bool colour : {true, false}) {
                    ++turn;
                    const Case c{&row,
                                 side,
                                 style,
                                 colour,
                                 (s + (colour ? 0 : 1)) % 2 == 0,
                                 side ? arrows[static_cast<std::size_t>(turn) % 4] : "↓"};
                    SCOPED_TRACE(row.kind + " " + style + (colour ? " 色 " : " 画層 ") +
                                 (c.explode ? "分解 " : "block ") + c.direction);
                    draw_and_check(c);
                }
            }
        }
    }

    const FastenerTables tables_ = build_fastener_tables();
    const ScrewHoleTable holes_ = builtin_screw_hole_table();
    fs::path folder_;
};

TEST_F(BoltHostTest, EveryKindInSideViewWithBothWashers) {
    run_view(true);
}

TEST_F(BoltHostTest, EveryKindInTopViewWithBothWashers) {
    run_view(false);
}

} // namespace
} // namespace tessaly
