#include "ControllerFixture.h"

#include "core/base/ControllerCommands.h"
#include "core/SysExMessages.h"

using namespace tpcontroller;
using namespace T913;

namespace
{
class ExitSequence : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        makeUserTree();
    }
};

TEST_F (ExitSequence, EachAnsweringPedalReturnsToItsPatchAndLeavesEditorMode)
{
    auto* r9 = addPedal ("R9");
    auto* r6 = addPedal ("R6");
    start();
    ASSERT_EQ (manager().getNumEntries(), 2);
    ASSERT_EQ (manager().getEntry (0)->getName(), "R9");
    manager().getEntry (0)->setBank (1);
    manager().getEntry (0)->setPatchNumber (2);

    // The second pedal was unplugged meanwhile: it answers nothing any more.
    r6->addFault (EmulatorFault::silence (EmulatorFault::anyRequest, EmulatorFault::always));
    ASSERT_TRUE (r9->waitUntilIdle (2000));
    ASSERT_TRUE (r6->waitUntilIdle (2000));
    r9->getFrameLog().clear();
    r6->getFrameLog().clear();

    const auto t0 = juce::Time::getMillisecondCounter();
    controller.reset();
    const auto elapsed = (int) (juce::Time::getMillisecondCounter() - t0);
    ASSERT_TRUE (r9->waitUntilIdle (2000));

    juce::MidiMessage select[3];
    makePatchSelectMessages (0x55, 2, 1, select);
    const juce::StringArray expectedR9 {
        inLine (makeCommandFrame (0x55, SysEx::kEditorModeOn).toMidiMessage()),
        inLine (makeIdentityRequest().toMidiMessage()),
        inLine (makeCommandFrame (0x55, SysEx::kEditorModeOn).toMidiMessage()),
        inLine (select[0]), inLine (select[1]), inLine (select[2]),
        inLine (makeCommandFrame (0x55, SysEx::kEditorModeOff).toMidiMessage()) };
    EXPECT_EQ (received (*r9).joinIntoString ("\n"), expectedR9.joinIntoString ("\n"));
    EXPECT_FALSE (r9->isEditorModeOn());

    // The silent pedal got the identity request and nothing after it; its wait was bounded.
    const auto r6Lines = received (*r6);
    ASSERT_FALSE (r6Lines.isEmpty());
    EXPECT_EQ (r6Lines[r6Lines.size() - 1], inLine (makeIdentityRequest().toMidiMessage()));
    EXPECT_GE (elapsed, 400);
    EXPECT_LT (elapsed, 3000);

    // The settings were written on the way out.
    EXPECT_TRUE (AppPaths::getSettingFile (false).loadFileAsString().contains ("<Setting"));
}

TEST_F (ExitSequence, NoInputCallbackReachesTheControllerOnceItIsGone)
{
    auto* r6 = addPedal ("R6");
    start();
    controller.reset();

    // The pedal goes on talking; its messages reach no deleted object.
    r6->sendValueChange (1, 1, 1);
    r6->sendGlobalBlock();
    EXPECT_TRUE (r6->waitUntilIdle (2000));
}
} // namespace
