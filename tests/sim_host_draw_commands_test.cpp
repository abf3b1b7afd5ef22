// The substitute host's drawing commands: line with typed and relative polar points, text and
// -text in both justifications, the style line a cancelled text leaves, and change on a text.
#include "sim_host_test_support.h"

#include <cmath>

namespace tessaly::sim {
namespace {

using testing::HostBench;

// Points from polar input and rotations come from trigonometry, so they are compared within 1e-9
// instead of exactly.
void expect_point(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(SimHostLine, RelativePolarEndPointAndEnterEnds) {
    HostBench bench("LT 2000");
    // "@9<225" goes 9 units at 225 degrees from (10,20), so each coordinate drops by 9/√2 ≈ 6.364.
    // The second space gives the next point prompt an empty answer, which ends "line".
    bench.run("line 10,20 @9<225  ");
    EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
    const auto& e = bench.host->drawing().entities();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, EntityKind::line);
    expect_point(e[0].p1, 10, 20);
    const double r = 9 / std::sqrt(2.0);
    expect_point(e[0].p2, 10 - r, 20 - r);

    // Several segments, each from the last point; the current layer.
    bench.host->drawing().add_layer({"外形"});
    ASSERT_TRUE(bench.host->drawing().set_current_layer("外形"));
    // Three points make two segments, each starting at the previous end, so e[2] runs from (10,0)
    // to (10,0)+(0,5). Both segments go on the current layer.
    bench.run("_line 0,0 10,0 @0,5 ");
    bench.run("\r");
    ASSERT_EQ(e.size(), 3u);
    expect_point(e[2].p1, 10, 0);
    expect_point(e[2].p2, 10, 5);
    EXPECT_EQ(e[2].layer, "外形");
}

TEST(SimHostText, LeftAndRightJustifiedInEveryVersion) {
    struct Row {
        const char* name;
        std::string typed;
        bool right;
        std::size_t texts;
    };
    // "text" needs two Enters, because the first ends a line and the empty second one ends the
    // command, while "-text" ends after one. "j r" makes the typed point the alignment point p2.
    // The last row's "A" then "B" make two texts.
    const std::vector<Row> rows = {
        {"TextTwoEnters", "text 1,2 3 45 C1\r\r", false, 1},
        {"TextRightTwoEnters", "text j r 1,2 3 -45 C 1\r\r", true, 1},
        {"DashTextOneEnter", "-text 1,2 3 45 C1\r", false, 1},
        {"DashTextRight", "-text j r 1,2 3 315 C1\r", true, 1},
        {"TextGoesOnToANextLine", "text 1,2 3 0 A\rB\r\r", false, 2},
    };
    for (const std::string& version : testing::all_versions) {
        for (const Row& row : rows) {
            SCOPED_TRACE(version + " " + row.name);
            HostBench bench(version);
            bench.run(row.typed);
            EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
            const auto& e = bench.host->drawing().entities();
            ASSERT_EQ(e.size(), row.texts);
            EXPECT_EQ(e[0].kind, EntityKind::text);
            EXPECT_EQ(e[0].right_aligned, row.right);
            expect_point(row.right ? e[0].p2 : e[0].p1, 1, 2);
            EXPECT_DOUBLE_EQ(e[0].height, 3);
            EXPECT_EQ(e[0].style, "Standard");
        }
    }
    HostBench bench;
    // The content answer keeps its space, so "C 1" is stored whole. The rotation -45 is stored as
    // typed, not wrapped.
    bench.run("text j r 0,0 2.5 -45 C 1\r\r");
    ASSERT_EQ(bench.host->drawing().entities().size(), 1u);
    EXPECT_EQ(bench.host->drawing().entities()[0].text, "C 1"); // the text takes spaces
    EXPECT_DOUBLE_EQ(bench.host->drawing().entities()[0].rotation, -45);
}

TEST(SimHostText, CancelledAtOnceLeavesTheStyleLine) {
    for (const std::string& version : testing::all_versions) {
        SCOPED_TRACE(version);
        HostBench bench(version);
        bench.host->variables().textstyle = "図面";
        // Even an immediate escape leaves the line that names the current text style, here the
        // TEXTSTYLE value "図面", and it creates no entity.
        bench.run("text \x1b");
        EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
        bool found = false;
        for (const std::string& line : bench.host->history())
            if (line.starts_with("現在の文字") && line.find("\"図面\"") != std::string::npos)
                found = true;
        EXPECT_TRUE(found);
        EXPECT_TRUE(bench.host->drawing().entities().empty());
    }
}

TEST(SimHostChange, LastTextTakesTheStyleEnterKeepsTheRest) {
    HostBench bench;
    bench.host->variables().textstyle = "図面";
    bench.run("-text 1,2 3 45 C1\r");
    // "l" selects the last entity. The Enters keep each asked property, "図面" answers the style
    // prompt, and the text keeps its content, height, rotation and position.
    bench.run("change l\r\r\r\r図面\r\r\r\r");
    EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
    const auto& e = bench.host->drawing().entities();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].style, "図面");
    EXPECT_EQ(e[0].text, "C1");
    EXPECT_DOUBLE_EQ(e[0].height, 3);
    EXPECT_DOUBLE_EQ(e[0].rotation, 45);
    expect_point(e[0].p1, 1, 2);

    // An empty style keeps the style; an unknown one is asked again, then kept by Enter.
    bench.run("change l\r\r\r\r\r\r\r\r");
    EXPECT_EQ(e[0].style, "図面");
    // "ない" is not a known style, so the style prompt asks again and Enter keeps "図面". Later
    // answers set the height to 5 and the content to "新".
    bench.run("change l\r\r\r\rない\r\r5\r\r新\r");
    EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
    EXPECT_EQ(e[0].style, "図面");
    EXPECT_DOUBLE_EQ(e[0].height, 5);
    EXPECT_EQ(e[0].text, "新");

    // A line is left as it is.
    bench.run("line 0,0 1,1  ");
    // The last entity is now a line. The same answers must leave it alone and end at the idle
    // prompt, and the entity count stays at 2.
    bench.run("change l\r\r\r\r\r\r\r\r");
    EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
    EXPECT_EQ(e.size(), 2u);
}

} // namespace
} // namespace tessaly::sim
