#include "engine/spline/SplineKnotLinks.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Knots = std::vector<SplineKnotIndex>;

TEST(SplineKnotLinksTest, LinkingMergesGroupsInAStableOrder) {
    SplineKnotLinks links;
    links.Link({0, 1}, {1, 0});
    links.Link({0, 3}, {2, 0});
    links.Link({3, 4}, {0, 3}); // joins the second group
    links.Link({1, 0}, {2, 0}); // merges the second group into the first
    ASSERT_EQ(links.groups().size(), 1u);
    EXPECT_EQ(links.GetKnotLinks({2, 0}), (Knots{{0, 1}, {1, 0}, {0, 3}, {2, 0}, {3, 4}}));

    links.Link({0, 1}, {0, 1}); // a knot with itself is no link
    links.Link({-1, 0}, {5, 5});
    EXPECT_EQ(links.groups().size(), 1u);
    EXPECT_FALSE(links.IsLinked({5, 5}));
}

TEST(SplineKnotLinksTest, UnlinkingAndEditsKeepLinksOnTheSameKnots) {
    SplineKnotLinks links;
    links.Link({0, 1}, {1, 0});
    links.Link({0, 3}, {2, 2});
    links.Unlink({1, 0});
    EXPECT_FALSE(links.IsLinked({0, 1})) << "a group of one is no junction";

    links.Link({0, 1}, {1, 0});
    links.OnKnotInserted({0, 2}); // knot 3 of spline 0 becomes 4, knot 1 stays
    EXPECT_TRUE(links.IsLinked({0, 1}));
    EXPECT_EQ(links.GetKnotLinks({2, 2}), (Knots{{0, 4}, {2, 2}}));
    links.OnKnotRemoved({0, 0});
    EXPECT_EQ(links.GetKnotLinks({1, 0}), (Knots{{0, 0}, {1, 0}}));

    links.OnSplineRemoved(1); // drops the first junction, spline 2 becomes 1
    EXPECT_EQ(links.groups(), (std::vector<Knots>{{{0, 3}, {1, 2}}}));
}

} // namespace
} // namespace engine
