/*
 * Checks what the controller does while it is destroyed: it returns a pedal that answers to its
 * patch and out of editor mode, waits a bounded time for one that does not, writes its settings
 * and closes its inputs. Both tests bring a controller up, let the pedals go idle and then call
 * controller.reset(), which returns when the sequence is over. The first test judges the result by
 * the pedals' frame logs, the second by CountingPorts, which stands between the controller and the
 * fixture's ports.
 */
#include "ControllerFixture.h"

#include "base/ControllerCommands.h"
#include "core/SysExMessages.h"

using namespace tpcontroller;
using namespace T913;

namespace
{
/** The fixture's ports, counting the inputs the controller holds open and the messages they
    deliver to it. */
class CountingPorts : public MidiPortBackend
{
public:
    explicit CountingPorts (MidiPortBackend& portsToWrap) : wrapped (portsToWrap) {}

    juce::StringArray getInputNames() override                     { return wrapped.getInputNames(); }
    juce::StringArray getOutputNames() override                    { return wrapped.getOutputNames(); }
    juce::StringArray getCurrentPortNames() override               { return wrapped.getCurrentPortNames(); }
    std::unique_ptr<MidiOutputPort> openOutput (int index) override { return wrapped.openOutput (index); }

    std::unique_ptr<MidiInputPort> openInput (int index, MidiInputPortCallback& callback) override
    {
        auto port = std::make_unique<Input> (*this, callback);
        // The wrapped port calls this Input, which calls the controller's callback; hence the
        // Input has to exist first.
        port->inner = wrapped.openInput (index, *port);
        // The Input already raised openInputs when it was built; its destructor lowers it again
        // here, so a failed open leaves the count as it was.
        if (port->inner == nullptr)
            return {};
        return port;
    }

    std::atomic<int> openInputs { 0 };
    std::atomic<int> delivered { 0 };

private:
    /** Passes every message on under its own handle, which is the one the controller knows. */
    struct Input : MidiInputPort, MidiInputPortCallback
    {
        Input (CountingPorts& o, MidiInputPortCallback& t) : owner (o), target (t)   { ++owner.openInputs; }
        ~Input() override
        {
            // The real port is closed before the count drops, so openInputs at 0 means that no
            // inner port is left open to call back.
            inner.reset();
            --owner.openInputs;
        }

        juce::String getName() const override   { return inner->getName(); }
        void start() override                    { inner->start(); }
        void stop() override                     { inner->stop(); }

        void handleIncomingMidiMessage (MidiSourceHandle, const juce::MidiMessage& message) override
        {
            ++owner.delivered;
            target.handleIncomingMidiMessage (getSourceHandle(), message);
        }

        CountingPorts& owner;
        MidiInputPortCallback& target;
        std::unique_ptr<MidiInputPort> inner;
    };

    MidiPortBackend& wrapped;
};

// Counts the frames the pedal sent; those it received are logged with "in".
inline int linesSent (EmulatedPedal& pedal)
{
    int n = 0;
    for (auto& line : pedal.getFrameLog().getLines())
        n += line.contains (" out ") ? 1 : 0;
    return n;
}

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
    // Patch 2 in bank 1, as set on the entry above, becomes three messages. The whole log is
    // compared, so a frame too many or out of order fails as well.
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
    // The lower limit shows that the silent pedal was waited for, the upper one that the wait
    // ends.
    EXPECT_GE (elapsed, 400);
    EXPECT_LT (elapsed, 3000);

    // The settings were written on the way out.
    EXPECT_TRUE (AppPaths::getSettingFile (false).loadFileAsString().contains ("<Setting"));
}

TEST_F (ExitSequence, NoInputCallbackReachesTheControllerOnceItIsGone)
{
    auto* r6 = addPedal ("R6");
    CountingPorts counting (ports);
    auto services = makeServices();
    services.ports = &counting;
    // Built directly and not through start(), so that it opens its inputs through the counting
    // ports.
    controller = std::make_unique<InstController> (juce::String(), services);
    ASSERT_EQ (manager().getNumEntries(), 1);
    ASSERT_GT (counting.openInputs.load(), 0);

    // While the controller lives, what the pedal says reaches it.
    ASSERT_TRUE (r6->waitUntilIdle (2000));
    const int deliveredBefore = counting.delivered.load();
    r6->sendValueChange (1, 1, 1);
    ASSERT_TRUE (r6->waitUntilIdle (2000));
    EXPECT_EQ (counting.delivered.load(), deliveredBefore + 1);

    controller.reset();
    EXPECT_EQ (counting.openInputs.load(), 0) << "every input it opened is closed";

    // The pedal goes on talking; none of it reaches the deleted controller.
    const int deliveredAtExit = counting.delivered.load();
    r6->getFrameLog().clear();
    r6->sendValueChange (1, 1, 1);
    r6->sendGlobalBlock();
    ASSERT_TRUE (r6->waitUntilIdle (2000));
    // Two sends, two frames: the pedal did talk, so the unchanged delivered count below is not
    // owed to silence.
    EXPECT_EQ (linesSent (*r6), 2);
    EXPECT_EQ (counting.delivered.load(), deliveredAtExit);
}
} // namespace
