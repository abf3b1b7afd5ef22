// The palette's buttons against the substitute host for every hole kind in plan and side view,
// solid and hidden, with and without centre lines: the drawing holds exactly the generator's
// block, exploded, at the picked point, turned by the arrow, on the settings panel's layers,
// and neither the block definition nor the block file is left behind.
#include "draw/screw_hole.h"
#include "dxf/dxf_writer.h"
#include "gui/button_cluster.h"
#include "gui/screw_hole_page_widget.h"
#include "host/host_link.h"
#include "palette_fixture.h"
#include "sim_host/dxf_reader.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <ostream>

namespace tessaly::testing {
namespace {

using sim::EntityKind;

// The settings panel's layers; the thin pen keeps "現在層" and lands on the host's current
// layer, so every pen ends up on a layer of its own.
constexpr const char* thick_layer = "外形";
constexpr const char* thin_layer = "細線"; // the host's current layer
constexpr const char* hidden_layer = "隠れ線";
constexpr const char* centre_layer = "中心線";

/// One hole shape: a kind in one view on one nominal size that has it.
struct Shape {
    const char* name; // ASCII, part of the test name
    const char* kind;
    bool side;
    const char* nominal;
    const char* depth; // Edit1 (side view only)
};

// Deep side views show the bore below a counterbore; the shallow countersink has none.
constexpr Shape shapes[] = {
    {"TappedBlindPlan", "タップ（止）", false, "M2", ""},
    {"TappedBlindSide", "タップ（止）", true, "M10", "15"},
    {"TappedThroughPlan", "タップ（貫）", false, "M24", ""},
    {"TappedThroughSide", "タップ（貫）", true, "M2.6", "8"},
    {"ClearancePlan", "ボルト穴", false, "M5", ""},
    {"ClearanceSide", "ボルト穴", true, "M16", "25"},
    {"CounterborePlan", "座ぐり", false, "M12", ""},
    {"CounterboreSide", "座ぐり", true, "M8", "20"},
    {"CountersinkPlan", "皿座ぐり", false, "M2.5", ""},
    {"CountersinkSide", "皿座ぐり", true, "M6", "3"},
};

struct Arrow {
    const char* caption;
    const char* name;
    double dx, dy; // the way the hole goes into the part
};
// Side views cycle through the arrows; plan views use 作図, which draws as ↓.
constexpr std::array<Arrow, 4> arrows = {{
    {"↑", "Up", 0, 1},
    {"←", "Left", -1, 0},
    {"↓", "Down", 0, -1},
    {"→", "Right", 1, 0},
}};
constexpr Arrow draw_button = {"作図", "Draw", 0, -1};

struct Case {
    std::string name;
    Shape shape;
    bool hidden; // ComboBox3 破線
    bool centre; // CheckBox1
    Arrow arrow;
    sim::Point pick;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

/// Every shape solid and hidden, with and without centre lines, at points spread over the
/// drawing (negative coordinates included).
std::vector<Case> all_cases() {
    std::vector<Case> cases;
    std::size_t side_views = 0;
    for (const Shape& shape : shapes) {
        for (const bool hidden : {false, true}) {
            for (const bool centre : {false, true}) {
                const Arrow arrow = shape.side ? arrows[side_views++ % arrows.size()] : draw_button;
                const double i = static_cast<double>(cases.size());
                Case c{std::string(shape.name) + (hidden ? "Hidden" : "Solid") +
                           (centre ? "CentreLines" : "") + arrow.name,
                       shape,
                       hidden,
                       centre,
                       arrow,
                       {-180 + 17.25 * i, 95.5 - 11.75 * i}};
                cases.push_back(c);
            }
        }
    }
    return cases;
}

class ScrewHoleEndToEnd : public PaletteTest, public ::testing::WithParamInterface<Case> {
  protected:
    ScrewHolePageWidget& page() const { return *palette_->screw_hole_page(); }

    /// Sets the page and the settings panel through their controls, as a person does.
    void fill_page(const Case& c) {
        choose(control<QComboBox>("ComboBox1"), c.shape.nominal);
        choose(control<QComboBox>("ComboBox2"), c.shape.kind);
        if (c.shape.side) page().side()->click();
        if (c.shape.side) page().depth()->setText(QString::fromUtf8(c.shape.depth));
        choose(control<QComboBox>("ComboBox3"), c.hidden ? "破線" : "実線");
        if (c.centre) page().centre()->click();
        use_layer(control<QComboBox>("ComboBox101"), thick_layer);
        use_layer(control<QComboBox>("ComboBox103"), hidden_layer);
        use_layer(control<QComboBox>("ComboBox104"), centre_layer);
    }

    /// The same page built without the palette, from the page's defaults.
    ScrewHolePage expected_page(const Case& c) const {
        ScrewHolePage expected;
        const std::pair<const char*, std::string> settings[] = {
            {"ComboBox1", c.shape.nominal},
            {"ComboBox2", c.shape.kind},
            {"CheckBox2", c.shape.side ? "1" : "0"},
            {"Edit1", c.shape.side ? c.shape.depth : "6"},
            {"ComboBox3", c.hidden ? "破線" : "実線"},
            {"CheckBox1", c.centre ? "1" : "0"},
            {"ComboBox101", thick_layer},
            {"ComboBox103", hidden_layer},
            {"ComboBox104", centre_layer},
        };
        for (const auto& [name, value] : settings)
            if (const auto error = set_screw_hole_control(table_, expected, name, value))
                ADD_FAILURE() << *error;
        EXPECT_FALSE(screw_hole_kind_changed(table_, expected).has_value());
        return expected;
    }

    /// Clicks the enabled request button with that caption.
    void click(const char* caption) {
        for (int number = 1; number <= 5; ++number) {
            QPushButton* b = button(number);
            if (b->text() != QString::fromUtf8(caption)) continue;
            ASSERT_TRUE(b->isEnabled()) << caption;
            b->click();
            return;
        }
        FAIL() << "no button " << caption;
    }
};

TEST_P(ScrewHoleEndToEnd, DrawsExactlyTheGeneratorsBlockExplodedAtThePickOnThePanelsLayers) {
    const Case& c = GetParam();
    start();
    host_->drawing().add_layer({thin_layer});
    ASSERT_TRUE(host_->drawing().set_current_layer(thin_layer));
    fill_page(c);
    host_->queue_pick(c.pick);
    click(c.arrow.caption);
    ASSERT_EQ(palette_->last_outcome(), DrawOutcome::done);
    EXPECT_TRUE(dialogs_.messages.empty());

    // The generator's own block for the page, read and placed as the host reads and places
    // it: the drawing must hold exactly that.
    struct_dxf_layer layers;
    layers.thick_layer = thick_layer;
    layers.mode = mode_layer;
    layers.thin_layer = thin_layer;
    layers.hidden_layer = hidden_layer;
    layers.centre_layer = centre_layer;
    const std::string direction = direction_of_caption(c.arrow.caption);
    const BlockPlan plan = draw_screw_hole(table_, expected_page(c), direction, layers);
    const auto file = dxf_file_cp932(plan.entities);
    ASSERT_TRUE(file.has_value());
    const sim::DxfReadResult read = sim::read_dxf(*file);
    ASSERT_TRUE(read.content.has_value()) << read.error.message;
    const sim::Placement placement{c.pick, 1, static_cast<double>(angle_of_direction(direction))};
    const std::vector<sim::Entity>& drawn = host_->drawing().entities();
    ASSERT_EQ(drawn.size(), read.content->entities.size());
    ASSERT_FALSE(drawn.empty());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE("entity " + std::to_string(i));
        const sim::Entity expected = sim::placed(read.content->entities[i], placement);
        const sim::Entity& actual = drawn[i];
        ASSERT_EQ(actual.kind, expected.kind);
        EXPECT_EQ(actual.layer, expected.layer);
        EXPECT_EQ(actual.linetype, expected.linetype);
        EXPECT_EQ(actual.colour, expected.colour);
        EXPECT_NEAR(actual.p1.x, expected.p1.x, 1e-9);
        EXPECT_NEAR(actual.p1.y, expected.p1.y, 1e-9);
        if (actual.kind == EntityKind::circle) {
            EXPECT_NEAR(actual.radius, expected.radius, 1e-9);
        } else {
            EXPECT_NEAR(actual.p2.x, expected.p2.x, 1e-9);
            EXPECT_NEAR(actual.p2.y, expected.p2.y, 1e-9);
        }
    }

    // Each pen on the panel's layer for it, in the chosen line style; centre lines only when
    // asked for.
    bool any_centre_line = false;
    for (const sim::Entity& e : drawn) {
        SCOPED_TRACE(e.layer + " " + e.linetype);
        EXPECT_TRUE(e.kind == EntityKind::line || e.kind == EntityKind::circle);
        if (e.linetype == "CENTER") {
            any_centre_line = true;
            EXPECT_EQ(e.layer, centre_layer);
        } else if (c.hidden) {
            EXPECT_EQ(e.linetype, "HIDDEN");
            EXPECT_EQ(e.layer, hidden_layer);
        } else {
            EXPECT_EQ(e.linetype, "CONTINUOUS");
            EXPECT_TRUE(e.layer == thick_layer || e.layer == thin_layer) << e.layer;
        }
    }
    EXPECT_EQ(any_centre_line, c.centre);

    // At the picked point: a plan view's circles and centre cross are centred on it; a side
    // view starts at it and goes into the part the way the arrow points (only the centre line
    // reaches back).
    double deepest = 0;
    for (const sim::Entity& e : drawn) {
        if (!c.shape.side) {
            const sim::Point centre =
                e.kind == EntityKind::circle
                    ? e.p1
                    : sim::Point{(e.p1.x + e.p2.x) / 2, (e.p1.y + e.p2.y) / 2};
            EXPECT_NEAR(centre.x, c.pick.x, 1e-9);
            EXPECT_NEAR(centre.y, c.pick.y, 1e-9);
            continue;
        }
        if (e.linetype == "CENTER") continue;
        for (const sim::Point& p : {e.p1, e.p2}) {
            const double into = (p.x - c.pick.x) * c.arrow.dx + (p.y - c.pick.y) * c.arrow.dy;
            EXPECT_GE(into, -1e-9);
            deepest = std::max(deepest, into);
        }
    }
    if (c.shape.side) {
        EXPECT_GT(deepest, 0);
    }

    // Nothing left behind: no reference, no definition, no file; the host idle, the palette
    // usable again.
    EXPECT_TRUE(host_->drawing().blocks().empty());
    EXPECT_EQ(host_->drawing().find_block(plan.name), nullptr);
    const std::vector<std::string> commands = typed();
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [&](const std::string& text) {
        return text.starts_with("-insert ") && text.find(".dxf") != std::string::npos;
    }));
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_EQ(host_->prompt(), host_->idle_prompt());
    EXPECT_FALSE(palette_->request_running());
    EXPECT_TRUE(palette_->pages()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndView, ScrewHoleEndToEnd, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace tessaly::testing
