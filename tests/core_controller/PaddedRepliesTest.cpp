// A pedal whose firmware pads every reply by a byte: the device scan still finds it, and the
// controller reads its edit buffer and its stored patches.
#include "CommandsFixture.h"

using namespace tpcontroller;
using namespace T913;

namespace
{
class PaddedReplies : public CommandsFixture, public ::testing::WithParamInterface<const char*> {};
} // namespace

TEST_P (PaddedReplies, ThePedalIsFoundAndRead)
{
    auto* p = addPedal (GetParam());
    ASSERT_NE (p, nullptr);
    p->addFault (EmulatorFault::padded());
    start();
    settle();

    ASSERT_EQ (manager().getNumConnections(), 1);
    EXPECT_EQ (manager().getConnectionModelFlags (0), p->getModelFlags());
    ASSERT_NE (manager().getCurrent(), nullptr);

    auto buffer = p->getPatch (2);
    buffer.name = "Padded";
    buffer.grid[0][0] = 1;
    p->setEditBuf (buffer);
    cmd (kRequestEditBuf);
    ASSERT_TRUE (p->waitUntilIdle (2000));
    drain();
    EXPECT_EQ (manager().getCurrent()->copyEditBuf(), p->getEditBuf());
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kEditBuf].load(), 1);

    cmd (kRequestPatch, 1, 0);
    ASSERT_TRUE (p->waitUntilIdle (2000));
    drain();
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kPatchDat].load(), 1);
}

INSTANTIATE_TEST_SUITE_P (Models, PaddedReplies, ::testing::Values ("R4Ko", "R6", "L6", "R9", "R6v2"));
