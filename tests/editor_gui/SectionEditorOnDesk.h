#pragma once

#include "core_controller/CommandsFixture.h"
#include "editor_gui/EditorGuiFixture.h"

#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "controller/CurrentData.h"
#include "editor/ControlEvents.h"
#include "editor/SectionEditor.h"

#include <functional>
#include <memory>
#include <optional>

namespace tpeditorgui
{
/** The tab's place: the editor sits in it as in an editor tab. */
struct TabStandIn : juce::Component
{
    void paint (juce::Graphics& g) override   { g.fillAll (juce::Colour (48, 48, 48)); }
};

/** The tab's place in a drag container, as the program's main component is. */
struct DragTabStandIn : TabStandIn, juce::DragAndDropContainer {};

/** A controller on one emulated pedal and a section editor in a tab-sized parent on the desktop,
    fed with the pedal's events as the tab feeds it (the received cell written first, on the MIDI
    input thread). A model's fixture says which pedal, which buffer, which editor and how the tab
    writes a received cell. */
template <typename Editor, typename Parent = TabStandIn>
class SectionEditorOnDesk : public tpcontroller::CommandsFixture
{
protected:
    /** Starts the pedal with the buffer `prepare` makes of its own, lets the controller read it,
        then puts the editor `make` builds into a parent `width` x 211 on the desktop and waits for
        its first floor frame. */
    void putOnDesk (std::initializer_list<const char*> resourceFolders, const char* model,
                    const std::function<void (T913::EditBuf&)>& prepare, int width,
                    const std::function<std::unique_ptr<Editor>()>& make)
    {
        ASSERT_TRUE (copyInstallResources (install, resourceFolders));
        T913::AppPaths::resetInstallFolderCache();
        startWith ({ model });
        ASSERT_NE (entryOf (pedal (0)), nullptr);
        auto buffer = pedal (0).getEditBuf();
        prepare (buffer);
        pedal (0).setEditBuf (buffer);
        cmd (T913::kRequestEditBuf);
        ASSERT_TRUE (waitFor ([this] { return entryHoldsPedalsBuffer (pedal (0)); }));
        settle();
        entryOf (pedal (0))->setEdited (false);

        parent.setSize (width, 211);
        editor = make();
        parent.addAndMakeVisible (*editor);
        parent.addToDesktop (0);
        parent.setVisible (true);
        feed.set (editor.get());
        gui->setOnEvent ([this] (const T913::MidiRecvEv& e) { deliver (e); });
        editor->createFloorThread();
        waitForFrame();
        settle();
    }

    void TearDown() override
    {
        if (gui != nullptr)
            gui->setOnEvent (nullptr);
        feed.set (nullptr);
        editor.reset();
        parent.removeFromDesktop();
        CommandsFixture::TearDown();
    }

    /** MIDI input thread: how the model's tab writes a received parameter into the buffer. */
    virtual void writeReceivedCell (T913::EditBuf& buffer, const T913::MidiRecvPrmChg& change)
    {
        buffer.setCellLocked (change.module, change.parameter, change.value);
    }

    /** MIDI input thread: the tab's part, then the editor's. */
    void deliver (const T913::MidiRecvEv& e)
    {
        feed.with ([this, &e] (T913::SectionEditor& fed)
        {
            if (e.type == T913::MidiRecvEv::kPrmChg)
                if (auto* buffer = fed.currentPatchData())
                    writeReceivedCell (*buffer, static_cast<const T913::MidiRecvPrmChg&> (e));
            fed.handleDeviceEvent (e);
        });
    }

    bool waitFor (std::function<bool()> condition, int ms = 3000)   { return waitUntil (condition, ms); }

    /** Until the floor thread has drawn everything asked of it and flipped a buffer. */
    void waitForFrame()
    {
        ASSERT_TRUE (floorFrameDrawn (*editor));
        drain();
    }

    juce::MouseEvent eventAt (juce::Point<int> p, int mods, std::optional<juce::Point<int>> downAt = {})
    {
        return mouseEventOn (*editor, p, mods, downAt);
    }

    void press (juce::Point<int> p)                          { editor->mouseDown (eventAt (p, tpeditor::kLeft)); pressPoint = p; }
    void drag (juce::Point<int> from, juce::Point<int> to)   { editor->mouseDrag (eventAt (to, tpeditor::kLeft, from)); }
    void release (juce::Point<int> p)                        { editor->mouseUp (eventAt (p, tpeditor::kLeft, pressPoint)); drain(); }

    Parent parent;
    std::unique_ptr<Editor> editor;
    EventFeed<T913::SectionEditor> feed;
    juce::Point<int> pressPoint;
};
} // namespace tpeditorgui
