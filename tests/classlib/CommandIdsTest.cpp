// Command ids: never the dialog manager's ids, always within 16 bits, never given twice.
#include "classlib/CommandIds.h"
#include "classlib/SysUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(CommandIds, EveryIdOfTheRangeOnceThenNoneThenTheReleasedOne) {
    std::vector<UINT> held;
    std::set<UINT> seen;
    try {
        for (;;)
            held.push_back(AllocateCommandId());
    } catch (const Exception &) {
    }
    // Ids of controls alive elsewhere in the program may be missing, no more.
    EXPECT_GE(held.size(), LastCommandId - FirstCommandId + 1 - 100);
    for (UINT id : held) {
        EXPECT_TRUE(seen.insert(id).second) << id;
        EXPECT_GE(id, 10u) << "IDOK..IDHELP are keys of the dialog manager";
        EXPECT_LE(id, 0xFFFFu);
    }
    EXPECT_THROW(AllocateCommandId(), Exception);
    ReleaseCommandId(held[held.size() / 2]);
    EXPECT_EQ(AllocateCommandId(), held[held.size() / 2]);
    for (UINT id : held)
        ReleaseCommandId(id);
    // Ids that were never given out are ignored.
    for (UINT id : {0u, 1u, 2u, 9u, 0xF000u, 0xFFFFu})
        ReleaseCommandId(id);
}

TEST(CommandIds, AReleasedIdComesBackOnlyAfterTheOthers) {
    const UINT first = AllocateCommandId();
    ReleaseCommandId(first);
    const UINT second = AllocateCommandId();
    EXPECT_NE(second, first);
    ReleaseCommandId(second);
}

} // namespace
