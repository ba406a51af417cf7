#include "CommandsFixture.h"

#include "controller/CommandRoutes.h"

#include <limits>
#include <set>

using namespace tpcontroller;
using namespace T913;

namespace
{
/** The reserved numbers and what they answer: 0 for 51 and 93, -1 for the others. */
int reservedAnswerOf (int cmd)
{
    switch (cmd)
    {
        case 5: case 31: case 37:
        case 44: case 45: case 46: case 47: case 48: case 49: case 50:
            return -1;
        case 51: case 93:
            return 0;
        default:
            return 1;   // not reserved
    }
}

bool isReservedNumber (int cmd)   { return reservedAnswerOf (cmd) != 1; }

//==============================================================================
TEST (CommandRoutes, EveryNumberHasItsOwnNamedRow)
{
    std::set<std::string> names;

    for (int n = 1; n <= 169; ++n)
    {
        SCOPED_TRACE (n);
        auto* route = InstController::findCommandRoute (n);
        ASSERT_NE (route, nullptr);
        EXPECT_EQ (route->number, n);
        ASSERT_NE (route->name, nullptr);
        EXPECT_TRUE (names.insert (route->name).second) << route->name << " names two rows";

        if (isReservedNumber (n))
        {
            EXPECT_TRUE (route->isReserved());
            EXPECT_EQ (route->answerWithout, reservedAnswerOf (n));
            EXPECT_EQ (route->needs, CommandNeeds::nothing);
            EXPECT_EQ (juce::String (route->name), "reserved" + juce::String (n));
        }
        else
        {
            EXPECT_FALSE (route->isReserved());
            EXPECT_NE (route->handler, nullptr);
            EXPECT_FALSE (juce::String (route->name).startsWith ("reserved"));
        }
    }

    EXPECT_EQ ((int) names.size(), 169);
}

TEST (CommandRoutes, NumbersOutsideTheRangeHaveNoRow)
{
    for (int n : { 0, -1, 170, 171, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
        EXPECT_EQ (InstController::findCommandRoute (n), nullptr) << n;
}

//==============================================================================
// Through a controller without pedals and without a main component: reserved numbers give
// their stated answers, numbers outside the range 0, and every row that needs the main
// component or a current entry gives its answer without one, having done nothing.

class CommandRouting : public CommandsFixture {};

TEST_F (CommandRouting, ReservedAndOutsideNumbersAnswerAsStated)
{
    withGui = false;
    start();

    int probe = 7;
    for (int n = 1; n <= 169; ++n)
        if (isReservedNumber (n))
        {
            EXPECT_EQ (cmd (n, 1, 2, 3, &probe), reservedAnswerOf (n)) << n;
            EXPECT_EQ (probe, 7) << n;
        }

    for (int n : { 0, -5, 170, std::numeric_limits<int>::max() })
    {
        EXPECT_EQ (cmd (n, 1, 2, 3, &probe), 0) << n;
        EXPECT_EQ (probe, 7) << n;
    }
}

TEST_F (CommandRouting, RowsThatNeedWhatIsMissingGiveTheirAnswerWithout)
{
    withGui = false;
    start();
    settle();
    ASSERT_EQ (manager().getCurrent(), nullptr);

    int checked = 0;
    for (int n = 1; n <= 169; ++n)
    {
        auto* route = InstController::findCommandRoute (n);
        if (route->needs != CommandNeeds::mainComponent && route->needs != CommandNeeds::current)
            continue;

        SCOPED_TRACE (route->name);
        EXPECT_EQ (cmd (n), route->answerWithout);
        ++checked;
    }

    // The main component's commands and the current's policies are most of the table.
    EXPECT_GT (checked, 50);
    drain();
    EXPECT_TRUE (recorder.getEntries().empty());
}
} // namespace
