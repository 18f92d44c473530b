// The seed of the notice and the coupon table: a broken line is refused with its line and reason.
#include "server/scripts/settings_scripts.hpp"

#include <gtest/gtest.h>

namespace {

// Parses small coupon tables and checks the rows or the refusal that comes back. In the valid text
// the comment, the blank line and a CRLF ending leave just two rows.
TEST(CouponSeed, ReadsTheTableAndRefusesEveryBrokenLine) {
    std::string error;
    auto ok = server::parse_coupons("# comment\n\nA1\t0\t루비\t100\t1\r\nB2\t0\t루비\t5\t1\n", error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->size(), 2u);
    EXPECT_EQ((*ok)[0].code, "A1");
    EXPECT_EQ((*ok)[0].amount, 100);
    EXPECT_EQ((*ok)[1].group, 1);

    struct Case {
        const char* text;
        const char* says;
    };
    // Each broken text is paired with a piece of its expected reason. The last one repeats code A
    // with another group, which does not make it a different coupon. A line number must appear as
    // well.
    for (const Case& c : {Case{"A\t0\t루비\t100\n", "5 tab-separated"}, Case{"A\t1\t에너지\t5\t1\n", "no delivery"},
                          Case{"A\t0\t루.비\t5\t1\n", "without \".\""}, Case{"A\t0\t루비\t0\t1\n", "positive"},
                          Case{"A\t0\t루비\tx\t1\n", "positive"}, Case{" A\t0\t루비\t5\t1\n", "without blanks"},
                          Case{"A\t0\t루비\t5\t1\nA\t0\t루비\t5\t2\n", "twice"}}) {
        SCOPED_TRACE(c.text);
        error.clear();
        EXPECT_FALSE(server::parse_coupons(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("line "), std::string::npos);
    }
    EXPECT_EQ(server::notice_text("첫 줄\r\n둘째 줄\n\n"), "첫 줄<br>둘째 줄");
}

}  // namespace
