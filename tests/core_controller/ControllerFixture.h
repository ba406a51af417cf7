#pragma once

#include "controller/InstController.h"
#include "base/AppPaths.h"
#include "base/Timeouts.h"
#include "emulator/EmulatedPedals.h"
#include "platform/MidiEmulatedPorts.h"
#include "platform/PlatformEnv.h"
#include "support/TestHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tpcontroller
{
using namespace T913;

inline juce::File userDataFolder()
{
    return AppPaths::getDocumentsFolder().getChildFile ("YOKA").getChildFile ("Tweak&Pass");
}

inline juce::File errorLogFile()
{
    return userDataFolder().getChildFile ("setting").getChildFile ("ErrLog.log");
}

/** The main component as the controller sees it: records every call. */
class FakeGuiMain : public GuiMainInterface
{
public:
    juce::Component& getComponent() override          { return component; }
    void addHiddenChild (juce::Component& child) override { component.addChildComponent (child, -1); }
    void removeChild (juce::Component& child) override { component.removeChildComponent (&child); }
    void updateUi (int mask) override                  { delivered(); add ("update:" + juce::String::toHexString (mask)); }
    void repaintUi (int mask) override                 { delivered(); add ("repaint:" + juce::String::toHexString (mask)); }
    void updateEditorTooltip() override                { delivered(); add ("tooltip"); }
    void setEnabledModels (const juce::Array<int>&) override { add ("enabledModels"); }
    void invokeApplicationCommand (int id) override    { add ("invoke:" + juce::String::toHexString (id)); }
    void added (int kind, CurrentData* c) override     { add ("added:" + juce::String (kind) + ":" + c->getName()); }
    void removed (int kind, CurrentData* c, int id) override
    {
        add ("removed:" + juce::String (kind) + ":" + juce::String (id) + ":" + (c != nullptr ? c->getName() : "null"));
    }
    void currentChanged (int kind, CurrentData* c) override { add ("current:" + juce::String (kind) + ":" + c->getName()); }
    void removedAt (int kind, CurrentData*, int id) override { add ("removedAt:" + juce::String (kind) + ":" + juce::String (id)); }
    void handleMidiEvent (const MidiRecvEv& event) override
    {
        ++eventsOfType[juce::jlimit (0, 12, event.type)];
        const juce::ScopedLock hold (eventLock);
        if (onEvent)
            onEvent (event);
    }

    /** What runs on the MIDI input thread for every event that reaches the main component; set
        or cleared (null) from the test's thread, which then knows that no call of the old one
        is under way. */
    void setOnEvent (std::function<void (const MidiRecvEv&)> handler)
    {
        const juce::ScopedLock hold (eventLock);
        onEvent = std::move (handler);
    }

    void clearClipboards() override                    { add ("clearClipboards"); }
    void setExternalDragActive (bool a) override       { add ("drag:" + juce::String ((int) a)); }
    void writeBackEditBuffer (bool store) override     { add ("writeBack:" + juce::String ((int) store)); }
    PatchSet* getUserAreaPatchSet() override           { return userArea; }
    bool isDeviceAreaSelected() override               { return true; }
    void setTabToSelect (int id) override              { add ("tab:" + juce::String (id)); }
    void showDeviceUserArea (int a) override           { add ("userArea:" + juce::String (a)); }
    int handleCommand (int cmd, int a, void*) override { add ("handle:" + juce::String (cmd) + ":" + juce::String (a)); return -1; }
    void setEditorEnabled (int a, int b) override      { add ("editor:" + juce::String (a) + ":" + juce::String (b)); }
    void toggleEditorsMinimised() override             { add ("minimise"); }
    void closePatchNameEditor() override               { add ("closeName"); }
    bool isSignalPathOn() override                     { return true; }
    void resetEditorCursor() override                  { add ("cursor"); }
    void saveWorkAreaState() override                  { add ("wa:save"); }
    void resetWorkAreaHistory() override               { add ("wa:reset"); }
    void undoWorkArea() override                       { add ("wa:undo"); }
    void redoWorkArea() override                       { add ("wa:redo"); }
    bool canUndoWorkArea() override                    { return true; }
    bool canRedoWorkArea() override                    { return false; }
    void clearWorkAreaHistory() override               { add ("wa:clear"); }
    bool hasWorkAreaHistory() override                 { return true; }
    bool isCurrentEditorModified() override            { return modified; }
    void setCurrentEditorModified (bool m) override    { modified = m; add ("modified:" + juce::String ((int) m)); }

    /** Calls that start with the prefix, in order. */
    std::vector<std::string> getCallsStartingWith (const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (auto& c : getCalls())
            if (c.rfind (prefix, 0) == 0)
                out.push_back (c);
        return out;
    }

    PatchSet* userArea = nullptr;
    bool modified = false;

    std::vector<std::string> getCalls() const
    {
        const juce::ScopedLock hold (lock);
        return calls;
    }

    void clear()
    {
        const juce::ScopedLock hold (lock);
        calls.clear();
    }

    std::atomic<int> eventsOfType[13] {};
    /** Posted messages that reached this object off the message thread. */
    std::atomic<int> deliveriesOffMessageThread { 0 };
    /** When set, counts every posted message that reaches this object; it may outlive it. */
    std::atomic<int>* deliveryCount = nullptr;

private:
    void delivered()
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++deliveriesOffMessageThread;
        if (deliveryCount != nullptr)
            ++*deliveryCount;
    }

    void add (const juce::String& s)
    {
        const juce::ScopedLock hold (lock);
        calls.push_back (s.toStdString());
    }

    juce::Component component;
    juce::CriticalSection lock;
    /** Held across each call of onEvent: taken on the MIDI input thread inside the list lock,
        and by setOnEvent with no other lock held. */
    juce::CriticalSection eventLock;
    std::function<void (const MidiRecvEv&)> onEvent;    // eventLock
    std::vector<std::string> calls;
};

/** The controller's message boxes: counts them and runs a hook inside each. */
class FakeDialogs : public ControllerDialogs
{
public:
    void showCopyPatchTypeError (const juce::String& name, juce::uint32 flags) override
    {
        typeErrors.push_back (name.toStdString() + ":" + std::to_string (flags));
        typeErrorOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        if (insideBox)
            insideBox();
    }
    void showCopyPatchError (const juce::String& label, const juce::String& name) override
    {
        patchErrors.push_back (label.toStdString() + ":" + name.toStdString());
    }
    void showCopyPatchGroupError() override   { ++groupErrors; }
    /** The scripted answers first, in order, then dialogAnswer. */
    int showDialog (int type) override
    {
        dialogTypes.push_back (type);
        if (nextAnswer < dialogAnswers.size())
            return dialogAnswers[nextAnswer++];
        return dialogAnswer;
    }
    void showMidiCommunicationError() override { ++midiErrors; }
    void showDeviceListUpdateError() override { ++deviceListErrors; }
    void showTransferError (const juce::String& text) override
    {
        const juce::ScopedLock hold (lock);
        transferErrors.push_back (text.toStdString());
    }
    bool isBoxOrChooserOpen() const override  { return boxOpen.load(); }
    void showStartNote (const juce::String& text) override { startNotes.add (text); }
    juce::String getMidiCommunicationErrorText() const override { return "No answer from the pedal"; }
    juce::String getIllegalPatchTypeErrorText() const override  { return "Patch of the wrong type"; }

    std::vector<std::string> getTransferErrors() const
    {
        const juce::ScopedLock hold (lock);
        return transferErrors;
    }

    std::vector<std::string> typeErrors, patchErrors;
    juce::StringArray startNotes;
    std::vector<int> dialogTypes;
    std::vector<int> dialogAnswers;
    size_t nextAnswer = 0;
    int dialogAnswer = 1;
    int groupErrors = 0;
    int midiErrors = 0;
    int deviceListErrors = 0;
    std::atomic<bool> boxOpen { false };
    juce::CriticalSection lock;
    std::vector<std::string> transferErrors;
    bool typeErrorOnMessageThread = false;
    std::function<void()> insideBox;
};

inline juce::String inLine (const juce::MidiMessage& m)
{
    return "in " + EmulatorFrameLog::toHex (m.getRawData(), m.getRawDataSize());
}

/** What the pedal received, one "in <hex>" text per message, in order. */
inline juce::StringArray received (EmulatedPedal& pedal)
{
    juce::StringArray out;
    for (auto& line : pedal.getFrameLog().getLines())
        if (line.contains (" in "))
            out.add ("in " + line.fromFirstOccurrenceOf (" in ", false, false).trim());
    return out;
}

/** An output with nothing behind it, and its input that never speaks. */
class SilentDevice : public EmulatedMidiDevice
{
public:
    void handleMessageFromEditor (const juce::MidiMessage&) override { ++received; }
    std::atomic<int> received { 0 };
};

/** A fresh user tree and install folder, emulated ports, short waits, and a controller built on
    them with recording seams. */
class ControllerFixture : public ::testing::Test
{
protected:
    /** The scan's wait for each output's answer: the program's own. A pedal that answers ends
        its probe at once, so only a silent output costs the whole wait; a shorter wait made a
        loaded machine's set-up count an answering pedal as silent. */
    static inline const int kProbeMs = Timeouts().probeMs.load();

    void SetUp() override
    {
        userDataFolder().getParentDirectory().deleteRecursively();
        install = tptest::makeScratchFolder ("install");
        env.emplace (platform::kInstallDirVariable, install.getFullPathName());
        AppPaths::resetInstallFolderCache();
        install.getChildFile ("setting").createDirectory();
        install.getChildFile ("setting").getChildFile (AppPaths::kSettingFileName)
            .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Setting><EasyBoot>1</EasyBoot></Setting>\n");

        timeouts->probeMs = kProbeMs;
        timeouts->probePollMs = 2;
        timeouts->identityReplyMs = 200;
        timeouts->exitReplyMs = 400;
        timeouts->timerPeriodMs = 60000;   // no mode-word polls in the frame logs

        pedals = std::make_unique<EmulatedPedalSet> (ports);
    }

    void TearDown() override
    {
        controller.reset();
        pedals.reset();
        silentEndpoints.clear();
        env.reset();
        AppPaths::resetInstallFolderCache();
        userDataFolder().getParentDirectory().deleteRecursively();
    }

    EmulatedPedal* addPedal (const juce::String& model)
    {
        auto* p = pedals->addPedal (model);
        EXPECT_NE (p, nullptr) << model;
        return p;
    }

    SilentDevice& addSilentPort (const juce::String& name)
    {
        auto* device = silentDevices.add (new SilentDevice());
        silentEndpoints.push_back (ports.registerDevice (name, *device));
        return *device;
    }

    /** A user tree that needs no first-run copy: the library folder and the settings file. */
    void makeUserTree (const juce::String& settingsText = "<Setting/>")
    {
        AppPaths::getPatchGroupFolder (true);
        AppPaths::getSettingFolder (true);
        AppPaths::getSettingFile (true).replaceWithText (settingsText);
    }

    ControllerServices makeServices()
    {
        ControllerServices s;
        s.ports = &ports;
        s.messageRecorder = &recorder;
        if (withDialogs)
            s.createDialogs = [this]
            {
                auto d = std::make_unique<FakeDialogs>();
                dialogs = d.get();
                return std::unique_ptr<ControllerDialogs> (std::move (d));
            };
        s.runProgressWindow = progressWindow;
        if (withGui)
            s.createMainComponent = [this] (InstController&)
            {
                trace.push_back ("mainComponent");
                auto g = std::make_unique<FakeGuiMain>();
                gui = g.get();
                return std::unique_ptr<GuiMainInterface> (std::move (g));
            };
        return s;
    }

    InstController& start (const juce::String& commandLine = {})
    {
        controller = std::make_unique<InstController> (commandLine, makeServices());
        return *controller;
    }

    CurrentDataManager& manager()   { return *controller->getCurrentDataManager(); }

    juce::StringArray entryNames()
    {
        juce::StringArray names;
        for (int i = 0; i < manager().getNumEntries(); ++i)
            names.add (manager().getEntry (i)->getName());
        return names;
    }

    juce::File install;
    std::optional<tptest::ScopedEnv> env;
    ScopedTimeouts timeouts;
    UiMessageRecorder recorder;
    std::vector<std::string> trace;
    bool withGui = true;
    /** False: the controller has no dialogs (no box is shown, confirmations answer 0). */
    bool withDialogs = true;
    /** The progress window the controller runs; none unless a test gives one. */
    std::function<void (bool quiet, const juce::String& title, ProgressWindowListener& job)> progressWindow;
    FakeGuiMain* gui = nullptr;
    FakeDialogs* dialogs = nullptr;

    EmulatedMidiPorts ports;
    juce::OwnedArray<SilentDevice> silentDevices;
    std::vector<std::unique_ptr<EmulatedMidiPorts::Endpoint>> silentEndpoints;
    std::unique_ptr<EmulatedPedalSet> pedals;
    std::unique_ptr<InstController> controller;
};
} // namespace tpcontroller
