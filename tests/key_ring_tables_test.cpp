// The key and retaining-ring tables: row counts, list texts, the rows the pages rely on, and
// the order and ranges that the automatic selection assumes.
#include "tables/key_ring_tables.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// These are the list sizes the pages show: 26 keys, 50 hole C rings, 39 shaft C rings and 17 E
// rings. Some C-ring sizes carry a "(2欄)" suffix in their text.
TEST(KeyRingTables, ListTexts) {
    const std::vector<std::string> keys = key_list_texts();
    ASSERT_EQ(keys.size(), 26u);
    EXPECT_EQ(keys.front(), "2×2");
    EXPECT_EQ(keys[7], "12×8");
    EXPECT_EQ(keys.back(), "100×50");

    const std::vector<std::string> bore = c_ring_list_texts(c_ring_hole_table());
    ASSERT_EQ(bore.size(), 50u);
    EXPECT_EQ(bore[2], "12");
    EXPECT_EQ(bore[3], "13(2欄)");
    EXPECT_EQ(bore.back(), "125");
    const std::vector<std::string> shaft = c_ring_list_texts(c_ring_shaft_table());
    ASSERT_EQ(shaft.size(), 39u);
    EXPECT_EQ(shaft[1], "11(2欄)");
    EXPECT_EQ(shaft.back(), "120");

    const std::vector<std::string> e = e_ring_list_texts();
    const std::vector<std::string> wanted = {"0.8", "1.2", "1.5", "2",  "2.5", "3",  "4",  "5", "6",
                                             "7",   "8",   "9",   "10", "12",  "15", "19", "24"};
    EXPECT_EQ(e, wanted);
}

TEST(KeyRingTables, RowsThePagesUse) {
    // Index 5 is the 8×7 key, as the b and h checks confirm. Index 1 of b1 and b2 picks the second
    // Deviation of each pair.
    const KeyRow& k8 = key_table()[5]; // 8×7
    EXPECT_EQ(k8.b, 8);
    EXPECT_EQ(k8.h, 7);
    EXPECT_DOUBLE_EQ(k8.t1, 4);
    EXPECT_DOUBLE_EQ(k8.t2, 3.3);
    EXPECT_DOUBLE_EQ(k8.t.upper, 0.2);
    EXPECT_DOUBLE_EQ(k8.b2[1].upper, 0.018);
    EXPECT_DOUBLE_EQ(k8.b1[1].lower, -0.036);
    EXPECT_DOUBLE_EQ(key_table()[0].b2[1].upper, 0.0125);
    EXPECT_DOUBLE_EQ(key_table()[25].t2, 19.5);
    EXPECT_DOUBLE_EQ(key_table()[25].b2[0].lower, 0.12);

    const CRingRow& bore10 = c_ring_hole_table()[0];
    EXPECT_DOUBLE_EQ(bore10.d2, 10.4);
    EXPECT_DOUBLE_EQ(bore10.m, 1.15);
    EXPECT_DOUBLE_EQ(bore10.n, 1.5);
    EXPECT_DOUBLE_EQ(bore10.d2_deviation, 0.11);
    const CRingRow& shaft20 = c_ring_shaft_table()[9];
    EXPECT_EQ(shaft20.nominal, 20);
    EXPECT_DOUBLE_EQ(shaft20.d2, 19);
    EXPECT_DOUBLE_EQ(shaft20.d2_deviation, -0.21);
    const CRingRow& shaft120 = c_ring_shaft_table().back();
    EXPECT_EQ(shaft120.nominal, 120);
    // Only the difference between nominal and d2 is checked for the last shaft row, not d2 itself.
    EXPECT_DOUBLE_EQ(shaft120.nominal - shaft120.d2, 4); // the depth of 105 and 110

    const ERingRow& e4 = e_ring_table()[6];
    EXPECT_DOUBLE_EQ(e4.nominal, 4);
    EXPECT_DOUBLE_EQ(e4.from, 5);
    EXPECT_DOUBLE_EQ(e4.to, 7);
    EXPECT_DOUBLE_EQ(e4.m, 0.7);
    EXPECT_DOUBLE_EQ(e4.n, 1.2);
}

// The selection walks the tables in order and relies on ascending sizes and sane ranges.
TEST(KeyRingTables, AscendingAndConsistent) {
    // Because previous starts at 0, the first key only needs a positive width, and each later row
    // must be strictly wider than the one before.
    int previous = 0;
    for (const KeyRow& row : key_table()) {
        SCOPED_TRACE(key_list_text(row));
        EXPECT_GT(row.b, previous);
        previous = row.b;
        EXPECT_LT(row.lower, row.upper);
        // The 1e-9 slack lets t1 equal t2 without floating-point rounding failing the check.
        EXPECT_GT(row.t1, row.t2 - 1e-9);
        for (const Deviation& d : row.b1)
            EXPECT_GT(d.upper, d.lower);
        for (const Deviation& d : row.b2)
            EXPECT_GT(d.upper, d.lower);
    }
    // Both C-ring tables go through the same checks: nominal strictly ascending, a column of 1 or
    // 2, and a positive m.
    for (const auto table : {c_ring_hole_table(), c_ring_shaft_table()}) {
        int nominal = 0;
        for (const CRingRow& row : table) {
            SCOPED_TRACE(c_ring_list_text(row));
            EXPECT_GT(row.nominal, nominal);
            nominal = row.nominal;
            EXPECT_TRUE(row.column == 1 || row.column == 2);
            EXPECT_GT(row.m, 0);
        }
    }
    // A hole ring's groove diameter d2 lies above its nominal, while a shaft ring's lies below it.
    for (const CRingRow& row : c_ring_hole_table())
        EXPECT_GT(row.d2, row.nominal);
    for (const CRingRow& row : c_ring_shaft_table())
        EXPECT_LT(row.d2, row.nominal);
    // E rings must ascend by nominal. Each range must satisfy from < to, and nominal must stay
    // below to; for example, e4 has nominal 4, from 5 and to 7.
    double nominal = 0;
    for (const ERingRow& row : e_ring_table()) {
        EXPECT_GT(row.nominal, nominal);
        nominal = row.nominal;
        EXPECT_LT(row.from, row.to);
        EXPECT_LT(row.nominal, row.to);
    }
}

} // namespace
} // namespace tessaly
