#pragma once

#include "MainComponentFixture.h"

#include "core/MidiRecvEv.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "emulator/EmulatedPedals.h"
#include "base/ModelTables.h"
#include "editor/SP_StoreAs.h"
#include "guiservices/YDialog.h"
#include "guiservices/YDialogWindow.h"
#include "views/ExternalFileDrag.h"
#include "views/PatchViewListeners.h"
#include "views/PatchViewStrategies.h"
#include "views/SectionPatchView.h"

#include <memory>
#include <thread>

namespace tpviews
{
using namespace T913;
using namespace tpmain;

/** Answers every message box with its first button and keeps the texts shown. */
struct BoxRecorder
{
    BoxRecorder()
    {
        YDialog::setOpenedHook ([this] (YDialog& box)
        {
            texts.add (box.getText());
            YDialog::closeCurrent();
        });
    }
    ~BoxRecorder()   { YDialog::setOpenedHook ({}); }
    juce::StringArray texts;
};

/** A drag that only counts; the test ends it. */
struct CountingDrag : public ExternalFileDrag
{
    CountingDrag()           { ExternalFileDrag::set (this); }
    ~CountingDrag() override { ExternalFileDrag::set (nullptr); }
    bool start (const juce::StringArray& f, bool, juce::Component*, std::function<void()> done) override
    {
        ++started;
        files = f;
        finished = std::move (done);
        return true;
    }
    void finish()            { if (finished) finished(); finished = nullptr; }
    int started = 0;
    juce::StringArray files;
    std::function<void()> finished;
};

/** A scratch folder under the temporary folder, gone at the end. */
struct ScratchFolder
{
    ScratchFolder() : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("tp_view_test", "", false))
    {
        folder.createDirectory();
    }
    ~ScratchFolder()   { folder.deleteRecursively(); }
    juce::File folder;
};

/** A single-patch file of a model holding a patch of that name (and an effect number in unit 3
    for the R9's firmware check). */
inline juce::File patchFile (const juce::File& folder, juce::uint32 flags, const juce::String& name, int r9Effect = -1)
{
    PatchSet group (flags);
    auto* patch = group.getPatch (0);
    patch->editBuf.setNameLocked (name);
    if (r9Effect >= 0)
        patch->editBuf.setCellLocked (3, 1, r9Effect);
    const auto file = folder.getChildFile (name + "." + patchExtensionOfModel (flags));
    EXPECT_TRUE (patch->saveSinglePatchFile (file).wasOk());
    return file;
}

/** Answers the drop dialog: Apply All as asked, then OK or Cancel; counts the dialogs. */
struct DropDialogAnswer
{
    DropDialogAnswer (bool applyAll, bool cancel)
    {
        YDialogWindow::setOpenedHook ([this, applyAll, cancel] (YDialogWindow& w)
        {
            ++shown;
            auto* dialog = dynamic_cast<SP_StoreAs*> (w.getContentComponent());
            ASSERT_NE (dialog, nullptr);
            if (applyAll)
                dialog->buttonClicked (&dialog->getApplyAllToggle());
            dialog->buttonClicked (cancel ? (juce::Button*) &dialog->getCancelButton() : (juce::Button*) &dialog->getOkButton());
        });
    }
    ~DropDialogAnswer()   { YDialogWindow::setOpenedHook ({}); }
    int shown = 0;
};

/** What the test views were asked, shared by the views of one area. */
struct ViewLog
{
    void add (const juce::String& s)
    {
        const juce::ScopedLock hold (lock);
        lines.add (s);
    }
    juce::StringArray get() const
    {
        const juce::ScopedLock hold (lock);
        return lines;
    }
    void clear()
    {
        const juce::ScopedLock hold (lock);
        lines.clear();
    }
    /** The lines that start with the prefix. */
    juce::StringArray starting (const juce::String& prefix) const
    {
        juce::StringArray out;
        for (auto& l : get())
            if (l.startsWith (prefix))
                out.add (l);
        return out;
    }

    juce::CriticalSection lock;
    juce::StringArray lines;
    std::atomic<int> offMessageThread { 0 };
    bool selectAnswer = true;
    juce::String wantedExtension { "r9p" };
    /** The patches a drag out of the view carries. */
    juce::Array<int> draggedIndices { 3 };
};

/** A patch view that writes what it is asked into the log, by its mode's tag. */
class TestView : public SP_PatchViewBase,
                 public PatchChangeReceivedListener,
                 public ViewDragAndDropListener
{
public:
    TestView (InstController& c, const juce::String& t, ViewLog& l) : SP_PatchViewBase (&c), tag (t), log (l)
    {
        setPatchChangeListener (this);
        setOpaque (true);
    }

    void rebuildFromWorkArea() override
    {
        note ("rebuild");
        auto* workArea = currentWorkArea();
        setShownSet (workArea != nullptr ? workArea->getPatchSet() : nullptr);
    }
    void showContextMenu (juce::Component* anchor) override
    {
        note ("menu:" + juce::String (anchor != nullptr ? anchor->getName() : "null"));
    }
    bool selectPatchByIndex (int program, int bank) override
    {
        note ("selectByIndex:" + juce::String (program) + ":" + juce::String (bank));
        return log.selectAnswer;
    }
    PatchData getSelectedPatch() override               { return {}; }
    void updateMenuStates() override                    {}
    void patchChangeReceived() override                 { note ("listener"); }
    void getDraggedPatchIndices (juce::Array<int>& out) override { out.addArray (log.draggedIndices); }
    void aboutToHide() override                         { note ("aboutToHide"); }
    void patchStoredOnDevice (const MidiRecvEv& e) override
    {
        note ("stored:" + juce::String (static_cast<const MidiRechPatchStore&> (e).slot));
    }
    void markParameterChanged() override                { note ("parameterChanged"); }
    bool isInterestedInFile (const juce::String& path, bool messages) override
    {
        note ("interested:" + juce::File (path).getFileName() + ":" + juce::String ((int) messages));
        return juce::File (path).hasFileExtension (log.wantedExtension);
    }
    void fileDragMove (const juce::StringArray& f, int x, int y) override
    {
        note ("move:" + juce::String (f.size()) + ":" + juce::String (x) + ":" + juce::String (y));
    }
    void fileDragExit (const juce::StringArray& f) override  { note ("exit:" + juce::String (f.size())); }
    int filesDropped (const juce::StringArray& f, int x, int y, bool onEditor) override
    {
        note ("drop:" + juce::String (f.size()) + ":" + juce::String (x) + ":" + juce::String (y) + ":" + juce::String ((int) onEditor));
        return 0;
    }
    void refreshCurrentName() override                  { note ("refreshName"); }
    void refreshCurrentPatch() override                 { note ("refreshPatch"); }
    void startRedrawTimer() override                    { note ("redrawTimer"); }
    void initialiseSelected() override                  { note ("initialise"); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (38, 38, 38));
        g.setColour (juce::Colour (90, 90, 90));
        for (int i = 0; i < 6; ++i)
            g.drawRect (10 + i * 137, 10, 127, 104);
    }

    void note (const juce::String& s)
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++log.offMessageThread;
        log.add (tag + ":" + s);
    }

    const juce::String tag;

private:
    ViewLog& log;
};

/** The real main component with test views in its patch-view area, on emulated pedals. */
class PatchViewAreaFixture : public MainComponentFixture
{
protected:
    void TearDown() override
    {
        MainComponentFixture::TearDown();
        setViewStrategyFactory (nullptr);
    }

    /** The views' strategies are installed as the program's composition root installs them. */
    void startArea (std::initializer_list<const char*> models)
    {
        setViewStrategyFactory (&strategies);
        for (auto* m : models)
            addPedal (m);

        auto s = makeServices();
        s.createMainComponent = [this] (InstController& c) -> std::unique_ptr<GuiMainInterface>
        {
            GuiMainServices g;
            if (! realEditors)
                g.createEditorContainer = [this] (InstController& ic, juce::uint32 flags) -> std::unique_ptr<SectionEditorAndTotal>
                {
                    if (editorContainerKindOf (flags) == EditorContainerKind::none)
                        return {};
                    return std::make_unique<RecordingContainer> (ic, flags, log);
                };
            g.commandActions = actions;
            auto maker = [this] (const char* t) -> SectionPatchView::ViewCreator
            {
                return [this, t] (InstController& ic) { return std::make_unique<TestView> (ic, t, views); };
            };
            g.patchViews = { realViews.lader ? realViews.lader : maker ("lader"),
                             realViews.list ? realViews.list : maker ("list"),
                             realViews.sort ? realViews.sort : maker ("sort") };
            auto made = std::make_unique<GuiMain> (c, std::move (g));
            main = made.get();
            return made;
        };
        if (changeServices)
            changeServices (s);
        controller = std::make_unique<InstController> (startCommandLine, std::move (s));
        showMainWithCommands();
        views.clear();
    }

    /** The command line the program is started with. */
    juce::String startCommandLine;
    /** Changes the controller's services before the start (the real message boxes, say). */
    std::function<void (ControllerServices&)> changeServices;

    void stopArea()
    {
        AppGlobals::setCommandManager (nullptr);
        commands.reset();
        controller.reset();
        main = nullptr;
        setViewStrategyFactory (nullptr);
    }

    /** Copies these files of the built install's model folders into the test's install. */
    void copyBuiltModelFiles (std::initializer_list<const char*> files)
    {
        const auto built = juce::File (TP_BUILD_INSTALL_DIR).getChildFile ("resources");
        for (auto* model : { "R4Ko", "R6", "L6", "R9", "R6Q" })
        {
            auto folder = install.getChildFile ("resources").getChildFile (model);
            ASSERT_TRUE (folder.createDirectory());
            for (auto* file : files)
            {
                if (built.getChildFile (model).getChildFile (file).existsAsFile())
                {
                    ASSERT_TRUE (built.getChildFile (model).getChildFile (file).copyFileTo (folder.getChildFile (file)));
                }
            }
        }
    }

    SectionPatchView& area()                    { return main->getPatchView(); }
    TestView& currentView()                     { return *dynamic_cast<TestView*> (area().getCurrentView()); }
    PatchInfoFromTree& workArea()               { return controller->getWorkArea(); }

    /** Puts a group into the work area as the tree does and lets the area rebuild. */
    void showGroup (int kind, PatchSet* set, int areaWord = 0)
    {
        {
            auto& w = workArea();
            const juce::ScopedLock hold (w.getLock());
            w.setSource (kind, set);
            w.area = areaWord;
            w.modelFlags = set != nullptr ? (int) set->getModelFlags() : 0;
        }
        area().refreshFromWorkArea();
    }

    /** Runs a call on a thread of its own, as the MIDI input thread runs the event handlers. */
    template <typename Fn>
    static void onOtherThread (Fn&& fn)
    {
        std::thread t (std::forward<Fn> (fn));
        t.join();
    }

    /** Drains the message loop until the condition holds or the time is up. */
    template <typename Condition>
    static bool waitFor (Condition&& condition, int timeoutMs = 2000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return true;
    }

    ViewLog views;
    /** The program's own views where a test wants them instead of the test views. */
    SectionPatchView::ViewCreators realViews { nullptr, nullptr, nullptr };
    /** The program's own editor tabs instead of recording ones. */
    bool realEditors = false;
    PatchViewStrategies strategies;
};
} // namespace tpviews
