/*
 * Runs the real controller and main component on emulated pedals, with the section editors
 * replaced by containers that only record what they are asked. startGui adds the pedals, builds
 * the controller with the services from makeGuiServices, then sizes the main component and puts a
 * command manager on it. From there calls pass through the main component into the recording
 * containers and end in one shared log, which the test reads back. TearDown takes things apart in
 * a fixed order, because the command manager and the main pointer refer to objects they do not
 * own.
 */
#pragma once

#include "core_controller/CommandsFixture.h"

#include "platform/DeviceNotice.h"
#include "shell/AppGlobals.h"
#include "shell/GuiMain.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/YDialog.h"
#include "editor/EditorContainerFactory.h"
#include "editor/SectionEditorAndTotal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tpmain
{
using namespace T913;
using tpcontroller::received;

/** What the recording containers did, in order; any thread. */
struct ContainerLog
{
    void add (const juce::String& s)
    {
        const juce::ScopedLock hold (lock);
        lines.push_back (s.toStdString());
    }
    // Returns a copy made under the lock, so a test can walk the lines while containers go on
    // adding to the log.
    std::vector<std::string> get() const
    {
        const juce::ScopedLock hold (lock);
        return lines;
    }
    // Empties the lines only. The event counters keep their values, so a test that clears the log
    // midway still sees the earlier events in them.
    void clear()
    {
        const juce::ScopedLock hold (lock);
        lines.clear();
    }

    juce::CriticalSection lock;
    std::vector<std::string> lines;
    // handleDeviceEvent raises exactly one of these two per event, so their sum is the number of
    // events handled.
    std::atomic<int> eventsOffMessageThread { 0 }, eventsOnMessageThread { 0 };
    std::atomic<int> eventsInside { 0 };
    // Rises when an event enters a container whose destructor has already begun.
    std::atomic<int> eventsAfterDeletion { 0 };
    // Milliseconds a handler stays inside an event; 0 skips the sleep. A longer stay makes an
    // overlap with a removal more likely.
    std::atomic<int> eventSleepMs { 0 };
    bool chooserOpen = false;
    /** What the containers answer when asked whether the chain is shown reversed. */
    std::atomic<bool> signalPathOn { false };
};

/** A plain container that writes what it is asked into the log, by its model's short name. */
class RecordingContainer : public SectionEditorAndTotal
{
public:
    // The log is held by reference and the destructor still writes to it, so it must outlive the
    // container.
    RecordingContainer (InstController& c, juce::uint32 flags, ContainerLog& l)
        : SectionEditorAndTotal (c, flags), log (l) {}
    ~RecordingContainer() override
    {
        // Raised before the log line, while the members still exist, so an event coming in from
        // another thread during the rest of the destructor counts as late.
        gone = true;
        log.add (tag() + "deleted");
    }

    void handleDeviceEvent (const MidiRecvEv&) override
    {
        ++log.eventsInside;
        if (gone.load())
            ++log.eventsAfterDeletion;
        if (juce::MessageManager::existsAndIsCurrentThread())
            ++log.eventsOnMessageThread;
        else
            ++log.eventsOffMessageThread;
        if (const int ms = log.eventSleepMs.load(); ms > 0)
            juce::Thread::sleep (ms);
        --log.eventsInside;
    }
    // Masks are written in hex without leading zeros: mask 0x88 on a model with flags 0x200 gives
    // "200:update:88".
    void updateByFlags (int mask) override    { log.add (tag() + "update:" + juce::String::toHexString (mask)); }
    void repaintByFlags (int mask) override   { log.add (tag() + "repaint:" + juce::String::toHexString (mask)); }
    void startFloorThread() override          { log.add (tag() + "floor"); }
    void cancelTypeChooser() override         { log.add (tag() + "cancelChooser"); }
    bool isTypeChooserOpen() const override   { return log.chooserOpen; }
    bool isSignalPathOn() const override      { return log.signalPathOn.load(); }

    juce::String tag() const                  { return juce::String::toHexString ((int) getModelFlags()) + ":"; }

private:
    ContainerLog& log;
    std::atomic<bool> gone { false };
};

/** The real controller on emulated pedals with the real main component, in English (or the
    language asked for), and a command manager with the main component's commands. */
class MainComponentFixture : public tpcontroller::CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        withGui = false;
        const juce::File built (TP_BUILD_INSTALL_DIR);
        // A failed copy of the texts ends the set-up here, while the result of the documentation
        // copy is ignored.
        ASSERT_TRUE (built.getChildFile ("Localize").copyDirectoryTo (install.getChildFile ("Localize")));
        built.getChildFile ("Documentation").copyDirectoryTo (install.getChildFile ("Documentation"));
        useLanguage ("C");
    }

    void TearDown() override
    {
        // The global pointer is cleared before its manager is destroyed, and the manager goes
        // before the controller because its first target is the main component.
        AppGlobals::setCommandManager (nullptr);
        commands.reset();
        controller.reset();
        main = nullptr;
        CommandsFixture::TearDown();
        DeviceNoticeSource::deleteInstance();
        language.reset();
        LocalizeManager::deleteInstance();
    }

    void useLanguage (const juce::String& locale)
    {
        language.reset();
        language.emplace ("LC_ALL", locale);
        // Dropping the instance makes the next getInstance build a new one under the new locale,
        // so call this before startGui.
        LocalizeManager::deleteInstance();
    }

    ControllerServices makeGuiServices()
    {
        auto s = makeServices();
        s.createMainComponent = [this] (InstController& c) -> std::unique_ptr<GuiMainInterface>
        {
            GuiMainServices g;
            // Read when the main component is created, so a test that wants the default containers
            // must clear the flag before startGui. The same holds for filling in actions.
            if (recordContainers)
                g.createEditorContainer = [this] (InstController& ic, juce::uint32 flags) -> std::unique_ptr<SectionEditorAndTotal>
                {
                    // Model flags without an editor kind get a null container.
                    if (editorContainerKindOf (flags) == EditorContainerKind::none)
                        return {};
                    return std::make_unique<RecordingContainer> (ic, flags, log);
                };
            g.commandActions = actions;
            auto made = std::make_unique<GuiMain> (c, std::move (g));
            // Ownership leaves with the return value; the fixture keeps only a plain pointer,
            // which TearDown sets to null.
            main = made.get();
            return made;
        };
        return s;
    }

    /** The main component at its test size, the command manager on it, the start's messages
        delivered. */
    void showMainWithCommands()
    {
        main->setSize (1000, 700);

        commands = std::make_unique<juce::ApplicationCommandManager>();
        AppGlobals::setCommandManager (commands.get());
        commands->registerAllCommandsForTarget (main);
        commands->setFirstCommandTarget (main);
        settle();
    }

    /** Starts on the pedals and delivers the start's messages (the tabs are built then). */
    void startGui (std::initializer_list<const char*> models)
    {
        for (auto* m : models)
            addPedal (m);
        // showMainWithCommands uses main at once, so createMainComponent has to have run by the
        // time this constructor returns.
        controller = std::make_unique<InstController> (juce::String(), makeGuiServices());
        showMainWithCommands();
    }

    /** Waits for the pedals and delivers what was posted, keeping every log. */
    void settleKeepingLogs()
    {
        // Delivered messages can send new requests to the pedals, and the answers can post
        // messages again, so waiting and draining alternate for three rounds.
        for (int round = 0; round < 3; ++round)
        {
            for (int i = 0; i < pedals->size(); ++i)
                pedals->getPedal (i)->waitUntilIdle (2000);
            drain();
        }
    }

    EditorsTab& tabs()                          { return main->getEditorsTab(); }

    juce::StringArray tabNames()
    {
        juce::StringArray names;
        for (int i = 0; i < tabs().getNumTabs(); ++i)
            names.add (tabs().getTabNames()[i]);
        return names;
    }

    juce::ApplicationCommandInfo infoOf (int id)
    {
        juce::ApplicationCommandInfo info (id);
        main->getCommandInfo (id, info);
        return info;
    }

    // The info is asked for afresh, so it shows the present state. If getCommandInfo leaves it
    // untouched, its flags are 0 and the command reads as active and unticked.
    bool isActive (int id)                      { return (infoOf (id).flags & juce::ApplicationCommandInfo::isDisabled) == 0; }
    bool isTicked (int id)                      { return (infoOf (id).flags & juce::ApplicationCommandInfo::isTicked) != 0; }
    // Goes straight to the main component, past the command manager and its check for disabled
    // commands.
    bool perform (int id)                       { return main->perform (juce::ApplicationCommandTarget::InvocationInfo (id)); }

    /** The box holds the text as given, laid out inside its bounds and above its button, and
        its picture goes into build/screenshots. */
    static void expectWholeTextAndWriteShot (YDialog& box, const juce::String& text, const juce::String& name)
    {
        EXPECT_EQ (box.getText(), text);
        const auto area = box.getTextArea();
        EXPECT_GT (area.getHeight(), 0.0f);
        EXPECT_TRUE (box.getLocalBounds().toFloat().contains (area)) << area.toString();
        if (auto* button = box.getFirstButton())
        {
            EXPECT_LE (area.getBottom(), (float) button->getY());
        }
        writeShot (box, name);
    }

    /** Writes a picture of a component into build/screenshots. */
    static void writeShot (juce::Component& c, const juce::String& name)
    {
        const auto folder = juce::File (TP_BUILD_INSTALL_DIR).getParentDirectory().getChildFile ("screenshots");
        folder.createDirectory();
        const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        auto file = folder.getChildFile (name + ".png");
        // FileOutputStream appends to an existing file, so an older picture has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        // A failed assertion leaves only this function; the calling test runs on and is marked as
        // failed.
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (png.writeImageToStream (image, out));
    }

    bool recordContainers = true;
    ContainerLog log;
    AppCommandTable::Actions actions;
    GuiMain* main = nullptr;
    std::unique_ptr<juce::ApplicationCommandManager> commands;
    std::optional<tptest::ScopedEnv> language;
};
} // namespace tpmain
