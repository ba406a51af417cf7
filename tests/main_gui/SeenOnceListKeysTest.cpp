// The list's arrow keys around a patch change the pedal reports, as at the start (the pedal tells
// the patch it is on): after the pedal's own change the view takes no key until its redraw timer
// (3000 ms) has run, then the arrows walk again; a patch the user picks in the list, which the
// pedal reports back, does not hold the keys up for the next pick.
#include "ListViewFixture.h"

namespace tpviews
{
namespace
{
class SeenOnceListKeys : public ListViewFixture
{
protected:
    /** The pedal's User Area in the list, the pedal's own reports of the start delivered and
        their hold on the keys over. */
    void startOnUserArea()
    {
        startList ({ "R6" });
        group = namedGroup (kModelR6);
        showSized (PatchInfoFromTree::kPedalArea, group.get());
        settle();
        ASSERT_TRUE (waitFor ([&] { return ! list().isDevicePatchChanged(); }, 5000));
    }

    bool waitFor (const std::function<bool()>& done, int ms)
    {
        for (int waited = 0; waited < ms && ! done(); waited += 10)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        return done();
    }

    std::unique_ptr<PatchSet> group;
};
} // namespace

TEST_F (SeenOnceListKeys, AfterThePedalsOwnChangeTheArrowsWaitForTheRedrawTimerThenWalk)
{
    startOnUserArea();
    click (3);
    ASSERT_TRUE (waitFor ([&] { return cmd (kGetLastProgram) == 3; }, 2000));

    // The pedal steps to patch 12 by itself (a foot switch, or its report at the start).
    const auto t0 = juce::Time::getMillisecondCounter();
    pedal (0).sendProgramChange (12);
    ASSERT_TRUE (waitFor ([&] { return current() == 12; }, 2000));
    ASSERT_TRUE (list().isDevicePatchChanged());

    // Keys are the view's again only once the redraw timer ran.
    EXPECT_FALSE (key (juce::KeyPress::downKey));
    EXPECT_EQ (current(), 12);
    ASSERT_TRUE (waitFor ([&] { return ! list().isDevicePatchChanged(); }, 5000));
    EXPECT_GE ((int) (juce::Time::getMillisecondCounter() - t0), SP_PatchViewList::redrawDelayMs - 100);
    EXPECT_TRUE (key (juce::KeyPress::downKey));
    EXPECT_EQ (current(), 13);
}

TEST_F (SeenOnceListKeys, APickInTheListThatThePedalReportsBackLeavesTheArrowsFree)
{
    startOnUserArea();
    // Each arrow picks the next patch on the pedal, which answers with the patch it is on now;
    // the next arrow, right after, walks on.
    click (3);
    for (int expected = 4; expected <= 9; ++expected)
    {
        ASSERT_TRUE (waitFor ([&] { return cmd (kGetLastProgram) == expected - 1; }, 2000));
        pedal (0).waitUntilIdle (2000);
        settle();
        EXPECT_TRUE (key (juce::KeyPress::downKey)) << "held up before patch " << expected;
        EXPECT_EQ (current(), expected);
    }
}
} // namespace tpviews
