#pragma once

// A total panel on its own, in a small stand-in for the editor container, driven by a real
// controller on emulated pedals: the pedals' frame logs, edit buffers and memories are what the
// tests check. Received events reach the panel on the MIDI input thread, as the container passes
// them on.
#include "core_controller/CommandsFixture.h"
#include "editor/SectionTotal.h"
#include "editor/SectionTotalL6.h"
#include "editor/SectionTotalR4.h"
#include "editor/SectionTotalR6.h"
#include "editor/SectionTotalR6v2.h"
#include "editor/SectionTotalR9.h"
#include "editor/SP_StoreAs.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/MessageTexts.h"
#include "guiservices/ToolTipEx.h"
#include "guiservices/YDialog.h"
#include "guiservices/YDialogWindow.h"
#include "imagecache/FlyWeight.h"

#include <functional>
#include <memory>

namespace tptotal
{
using namespace T913;
using namespace tpcontroller;

/** A mouse event at a point of the component, with the given modifier bits. */
inline juce::MouseEvent mouseOn (juce::Component& c, int x, int y, int mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> p ((float) x, (float) y);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys (mods),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, p, now, 1, false);
}

/** What a panel of one family edits, and how it is made. */
struct PanelCase
{
    const char* name;
    const char* model;                 // the emulated pedal
    int gridModule, gridParam;
    int pedalModule, pedalParam;
    int maximum;
    bool writesBack;                   // mouse up sends commands 42 and 131
    std::function<std::unique_ptr<SectionTotal> (InstController*)> make;
};
inline void PrintTo (const PanelCase& c, std::ostream* os) { *os << c.name; }

inline std::vector<PanelCase> panelCases()
{
    auto r6 = [] (InstController* c) { return std::unique_ptr<SectionTotal> (new SectionTotalR6 (c)); };
    auto l6 = [] (InstController* c) { return std::unique_ptr<SectionTotal> (new SectionTotalL6 (c)); };
    auto r9 = [] (InstController* c) { return std::unique_ptr<SectionTotal> (new SectionTotalR9 (c)); };
    auto r6v2 = [] (InstController* c) { return std::unique_ptr<SectionTotal> (new SectionTotalR6v2 (c)); };
    return {
        { "R4Ko", "R4Ko", 0, 5, 10, 2, 49, false, [] (InstController* c) { return std::unique_ptr<SectionTotal> (new SectionTotalR4 (c, kModelR4Ko | kModelR48Ko)); } },
        { "R48Pa", "R4.8Pa", 0, 5, 10, 2, 49, false, [] (InstController* c) { return std::unique_ptr<SectionTotal> (new SectionTotalR4 (c, kModelR48Pa)); } },
        { "R6", "R6", 3, 0, 3, 2, 120, true, r6 },
        { "L6", "L6", 3, 0, 3, 2, 120, true, l6 },
        { "R9", "R9", 9, 2, 9, 2, 120, true, r9 },
        { "R6v2", "R6v2", 6, 0, 6, 2, 120, true, r6v2 },
        { "R6Q", "R6Q", 6, 0, 6, 2, 120, true, r6v2 },
    };
}

/** The editor container's stand-in: the panel at its right end. */
class PanelHost : public juce::Component
{
public:
    PanelHost()   { setSize (520, 211); }
};

class TotalPanelFixture : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        // The build's texts and patch-level knobs, in the scratch install folder.
        const juce::File built (TP_BUILD_INSTALL_DIR);
        ASSERT_TRUE (built.getChildFile ("Localize").copyDirectoryTo (install.getChildFile ("Localize")));
        for (auto& folder : built.getChildFile ("resources").findChildFiles (juce::File::findDirectories, false))
            for (auto& archive : folder.findChildFiles (juce::File::findFiles, false, "*_PatchLv.yrc"))
            {
                auto target = install.getChildFile ("resources").getChildFile (folder.getFileName());
                target.createDirectory();
                ASSERT_TRUE (archive.copyFileTo (target.getChildFile (archive.getFileName())));
            }
        reloadLanguage ("C");
        FlyWeight::deleteInstance();
    }

    void TearDown() override
    {
        YDialogWindow::setOpenedHook ({});
        YDialog::setOpenedHook ({});
        if (gui != nullptr)
            gui->setOnEvent (nullptr);
        panel.reset();
        ToolTipEx::deleteInstance();
        CommandsFixture::TearDown();
        FlyWeight::deleteInstance();
        LocalizeManager::deleteInstance();
        language.reset();
    }

    /** The texts of a locale ("C" English, "ja_JP.UTF-8" Japanese) from the scratch install. */
    void reloadLanguage (const juce::String& locale)
    {
        language.reset();
        language = std::make_unique<tptest::ScopedEnv> ("LC_ALL", locale);
        LocalizeManager::deleteInstance();
        MessageTexts::load();
    }

    /** Starts the pedals, then makes the panel as its container would and passes it every event
        the main component receives. */
    void startPanel (const PanelCase& c, std::initializer_list<const char*> otherPedals = {})
    {
        addPedal (c.model);
        for (auto* m : otherPedals)
            addPedal (m);
        start();
        settle();
        // The editor's buffer starts as the pedal's, as after selecting its patch.
        cmd (kRequestEditBuf);
        settle();
        panel = c.make (controller.get());
        if (dynamic_cast<SectionTotalR4*> (panel.get()) == nullptr)
        {
            panel->loadImages();
            panel->createControls();
        }
        host.addAndMakeVisible (*panel);
        panel->layoutPanel();
        gui->setOnEvent ([this] (const MidiRecvEv& e)
        {
            if (auto* p = panel.get())
                p->handleDeviceEvent (e);
        });
        for (int i = 0; i < pedals->size(); ++i)
            pedal (i).waitUntilIdle (2000);
        drain();
    }

    /** Whether the pedal was told to store its edit buffer into any slot. */
    bool sawStoreFrame (EmulatedPedal& p)
    {
        const auto lines = sentTo (p);
        for (int slot = 0; slot < p.getPatchCount(); ++slot)
            if (lines.contains (frameLine (makeStoreFrame (p.getModelId(), slot))))
                return true;
        return false;
    }

    EditBuf& currentBuffer()            { return *manager().getCurrent()->getEditBuf(); }
    /** The list lock (inside getCurrent) before the buffer's, as the MIDI input thread takes them. */
    int currentCell (int m, int p)
    {
        auto& buffer = currentBuffer();
        const juce::ScopedLock hold (buffer.lock);
        return buffer.getCell (m, p);
    }

    /** A press at the knob's centre, a drag by dy pixels (up is negative) and, when asked, the
        release. */
    void dragKnob (juce::Rectangle<int> knob, int dy, bool release = true)
    {
        const auto c = knob.getCentre();
        panel->mouseDown (mouseOn (*panel, c.x, c.y));
        panel->mouseDrag (mouseOn (*panel, c.x, c.y + dy));
        if (release)
            panel->mouseUp (mouseOn (*panel, c.x, c.y + dy, 0));
    }

    /** A patch group of the pedal's model at a path, with the pedal's memory in it. */
    std::unique_ptr<PatchSet> groupOfPedal (EmulatedPedal& p, const juce::File& file, int area = EmulatedPedal::userArea)
    {
        auto set = std::make_unique<PatchSet> (p.getModelFlags());
        set->name = file.getFileNameWithoutExtension();
        set->filePath = file.getFullPathName();
        for (int i = 0; i < set->getCount(); ++i)
        {
            auto* patch = set->getPatch (i);
            const auto stored = p.getPatch (i, area);
            for (int m = 0; m < patch->editBuf.moduleCount; ++m)
                for (int q = 0; q < patch->editBuf.paramCount; ++q)
                    patch->editBuf.grid[m][q] = stored.getCell (m, q);
            patch->editBuf.name = stored.name;
        }
        return set;
    }

    /** Opens the store dialog from the Store button and runs the script inside it. */
    void pressStore (std::function<void (SP_StoreAs&, YDialogWindow&)> script)
    {
        YDialogWindow::setOpenedHook ([this, script] (YDialogWindow& window)
        {
            ++dialogsOpened;
            auto* dialog = dynamic_cast<SP_StoreAs*> (window.getContentComponent());
            ASSERT_NE (dialog, nullptr);
            script (*dialog, window);
        });
        panel->buttonClicked (&panel->getStoreButton());
        YDialogWindow::setOpenedHook ({});
        drain();
    }

    PanelHost host;
    std::unique_ptr<SectionTotal> panel;
    std::unique_ptr<tptest::ScopedEnv> language;
    int dialogsOpened = 0;
};

/** Whether the cells of a's counts equal b's. */
inline ::testing::AssertionResult sameCells (const EditBuf& a, const EditBuf& b)
{
    for (int m = 0; m < a.moduleCount; ++m)
        for (int p = 0; p < a.paramCount; ++p)
            if (a.getCell (m, p) != b.getCell (m, p))
                return ::testing::AssertionFailure() << "cell [" << m << "][" << p << "]: " << a.getCell (m, p)
                                                     << " != " << b.getCell (m, p);
    return ::testing::AssertionSuccess();
}
} // namespace tptotal
