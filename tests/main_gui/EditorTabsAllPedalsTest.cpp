// The main component on five emulated pedals of every family at once, as `./dev.sh run` starts
// it: a click on each tab makes its pedal current and shows its chain, and an edit in a tab
// reaches that tab's pedal and no other.

#include "MainComponentFixture.h"

#include "editor_gui/EditorGuiFixture.h"
#include "support/MessageLoopLatency.h"

#include "editor/FxChainT913.h"
#include "editor/SectionEditor.h"
#include "editor/SectionTotal.h"

#include <algorithm>
#include <set>

namespace tpmain
{
namespace
{
/** Where the total panel's level knob writes and what the pedal is sent, per model. */
struct LevelAddress
{
    const char* model;
    int cellModule, cellParam;
    int pedalModule, pedalParam;
    int maximum;
};

const LevelAddress levelAddresses[] = {
    { "R9",   9, 2,  9, 2, 120 },
    { "R6v2", 6, 0,  6, 2, 120 },
    { "R6",   3, 0,  3, 2, 120 },
    { "L6",   3, 0,  3, 2, 120 },
    { "R4Ko", 0, 5, 10, 2, 49 },
};

class EditorTabsAllPedals : public MainComponentFixture
{
protected:
    void SetUp() override
    {
        MainComponentFixture::SetUp();
        recordContainers = false;
        // The build's unit layouts and images, beside the test's own firmware limits.
        const auto built = juce::File (TP_BUILD_INSTALL_DIR).getChildFile ("resources");
        for (auto& file : built.findChildFiles (juce::File::findFiles, true))
        {
            auto target = install.getChildFile ("resources").getChildFile (file.getRelativePathFrom (built));
            if (! target.exists())
            {
                target.getParentDirectory().createDirectory();
                ASSERT_TRUE (file.copyFileTo (target)) << file.getFullPathName();
            }
        }
    }

    static juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> p, int mods)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto pf = p.toFloat();
        return juce::MouseEvent (source, pf, juce::ModifierKeys (mods), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, juce::Time::getCurrentTime(), pf, juce::Time::getCurrentTime(), 1, false);
    }

    /** The parameter changes a pedal received, in order. */
    juce::StringArray paramChangesTo (EmulatedPedal& p)
    {
        const auto prefix = tpcontroller::frameLine (makeParamChangeFrame (p.getModelId(), 0, 0, 0)).substring (0, 17);
        juce::StringArray out;
        for (auto& line : sentTo (p))
            if (line.startsWith (prefix))
                out.add (line);
        return out;
    }

    /** The index of the emulated pedal whose entry the container shows; -1 when none. */
    int pedalOf (const SectionEditorAndTotal& e)
    {
        for (int i = 0; i < pedals->size(); ++i)
            if (auto* entry = entryOf (pedal (i)); entry != nullptr && entry->getId() == e.getCurrentDataId())
                return i;
        return -1;
    }

    static int unitsIn (FxChainT913& chain)
    {
        const juce::ScopedLock hold (chain.getUnitLock());
        int units = 0;
        for (int i = 0; i < chain.getCount(); ++i)
            if (chain.getItem (i) != nullptr)
                ++units;
        return units;
    }

    void clearFrameLogs()
    {
        for (int i = 0; i < pedals->size(); ++i)
        {
            pedal (i).waitUntilIdle (2000);
            pedal (i).getFrameLog().clear();
        }
    }
};

TEST_F (EditorTabsAllPedals, EachTabClickSelectsItsPedalShowsItsChainAndItsEditReachesOnlyThatPedal)
{
    startGui ({ "R9", "R6v2", "R6", "L6", "R4Ko" });
    ASSERT_EQ (tabs().getNumTabs(), 5);

    // The tabs after the current one first and the current one last, so that each click changes the tab.
    const int current = tabs().getCurrentTabIndex();
    std::vector<int> order;
    for (int i = 1; i <= tabs().getNumTabs(); ++i)
        order.push_back ((current + i) % tabs().getNumTabs());

    std::set<int> pedalsEdited;
    for (const int tab : order)
    {
        auto* e = tabs().getEditor (tab);
        ASSERT_NE (e, nullptr) << tab;
        const int own = pedalOf (*e);
        ASSERT_GE (own, 0) << tab;
        auto& p = pedal (own);
        const juce::String model = p.getModelName();
        SCOPED_TRACE (model.toStdString());

        // The click on the tab makes its pedal the controller's current one.
        ASSERT_NE (manager().getCurrentId(), e->getCurrentDataId());
        auto* button = tabs().getTabbedButtonBar().getTabButton (tab);
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        settleKeepingLogs();
        EXPECT_EQ (tabs().getCurrentTabIndex(), tab);
        EXPECT_EQ (tabs().getCurrentEditor(), e);
        CurrentData* selected = nullptr;
        cmd (kGetCurrentData, 0, 0, 0, &selected);
        ASSERT_NE (selected, nullptr);
        EXPECT_EQ (selected, entryOf (p));
        EXPECT_EQ (selected->getId(), e->getCurrentDataId());
        EXPECT_TRUE (p.isEditorModeOn());

        // The pedal's edit buffer fetched, as a patch chosen in the library does; the edit
        // buffer's arrival rebuilds the chain.
        cmd (kRequestEditBuf);
        settleKeepingLogs();
        EXPECT_TRUE (selected->copyEditBuf() == p.getEditBuf());

        // The tab shows its chain: a section editor whose chain holds units.
        auto* section = dynamic_cast<SectionEditor*> (e->getSectionEditor());
        ASSERT_NE (section, nullptr);
        EXPECT_TRUE (section->isVisible());
        EXPECT_EQ (section->getParentComponent(), e);
        ASSERT_NE (section->getChain(), nullptr);
        EXPECT_GT (unitsIn (*section->getChain()), 0);

        // The level knob of the tab's total panel dragged ten pixels towards the middle.
        const auto* address = std::find_if (std::begin (levelAddresses), std::end (levelAddresses),
                                            [&] (const LevelAddress& a) { return model == a.model; });
        ASSERT_NE (address, std::end (levelAddresses));
        auto* panel = e->getTotalPanel();
        ASSERT_NE (panel, nullptr);
        ASSERT_EQ (panel->getParentComponent(), e);
        const int before = selected->copyEditBuf().getCell (address->cellModule, address->cellParam);
        EXPECT_EQ (p.getEditBuf().getCell (address->cellModule, address->cellParam), before);
        const int dy = before > address->maximum / 2 ? 10 : -10;
        const int expected = juce::jlimit (0, address->maximum, before + address->maximum * (-dy) / 50);
        ASSERT_NE (expected, before);

        clearFrameLogs();
        const auto centre = panel->getKnobBounds().getCentre();
        panel->mouseDown (mouseAt (*panel, centre, juce::ModifierKeys::leftButtonModifier));
        panel->mouseDrag (mouseAt (*panel, centre.translated (0, dy), juce::ModifierKeys::leftButtonModifier));
        panel->mouseUp (mouseAt (*panel, centre.translated (0, dy), 0));
        settleKeepingLogs();

        EXPECT_EQ (panel->getValue(), expected);
        EXPECT_EQ (paramChangesTo (p), juce::StringArray (tpcontroller::frameLine (
                       makeParamChangeFrame (p.getModelId(), address->pedalModule, address->pedalParam, expected))));
        EXPECT_EQ (p.getEditBuf().getCell (address->cellModule, address->cellParam), expected);
        EXPECT_EQ (selected->copyEditBuf().getCell (address->cellModule, address->cellParam), expected);
        EXPECT_TRUE (selected->copyEditBuf() == p.getEditBuf());
        for (int other = 0; other < pedals->size(); ++other)
        {
            if (other != own)
            {
                EXPECT_TRUE (paramChangesTo (pedal (other)).isEmpty()) << "sent to " << pedal (other).getModelName();
            }
        }
        pedalsEdited.insert (own);
    }
    EXPECT_EQ ((int) pedalsEdited.size(), 5);
}
//==============================================================================
// A hub with two of the three pedals pulled out: the port watch notices, the rescan scans, waits
// a second on its timer and scans again; the two scans agree and the tabs follow at once, with
// no box. The pedal left keeps its tab and its entry, and its areas are not read again. The
// window answers throughout. Pictures before, between the two scans and after.
struct LanguageCase
{
    const char* name;
    const char* locale;
};

void PrintTo (const LanguageCase& c, std::ostream* os)   { *os << c.name; }

class HubPulledOut : public EditorTabsAllPedals, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P (HubPulledOut, TheTabsFollowOnceTwoScansAgreeAndTheWindowKeepsAnswering)
{
    useLanguage (GetParam().locale);
    timeouts->timerPeriodMs = 50;
    timeouts->deviceChangeSettleMs = 100;
    startGui ({ "R9", "R6v2", "R6" });
    ASSERT_EQ (tabs().getNumTabs(), 3);
    const auto shot = juce::String ("hub_pulled_") + GetParam().name + "_";
    auto frameOfCurrentTab = [this]
    {
        auto* e = tabs().getCurrentEditor();
        auto* section = e != nullptr ? dynamic_cast<SectionEditor*> (e->getSectionEditor()) : nullptr;
        return section != nullptr && tpeditorgui::floorFrameDrawn (*section);
    };
    ASSERT_TRUE (frameOfCurrentTab());
    writeShot (*main, shot + "before");
    // The patch requests the pedal was sent (an area read asks for each patch).
    auto patchRequestsTo = [this] (EmulatedPedal& p)
    {
        const auto prefix = "in F0 7D 00 " + juce::String::toHexString (p.getModelId()).paddedLeft ('0', 2).toUpperCase() + " 09 ";
        int n = 0;
        for (auto& line : received (p))
            n += line.startsWith (prefix) ? 1 : 0;
        return n;
    };
    ASSERT_NE (entryOf (pedal (0)), nullptr);
    const int idBefore = entryOf (pedal (0))->getId();
    auto* editorBefore = tabs().getEditor (tabs().indexOfId (idBefore));
    ASSERT_NE (editorBefore, nullptr);
    const int requestsBefore = patchRequestsTo (pedal (0));

    DeviceNoticeSource::getInstance()->setPollPeriodMs (50);
    cmd (kStartTimer);
    pedal (2).detach();
    pedal (1).detach();
    ASSERT_TRUE (tpeditorgui::waitUntil ([this] { return controller->isRescanRunning(); }, 5000));
    writeShot (*main, shot + "between_scans");

    tptest::MessageLoopLatency latency;
    ASSERT_TRUE (tpeditorgui::waitUntil ([this] { return ! controller->isRescanRunning(); }, 5000));
    settleKeepingLogs();
    latency.stop();
    EXPECT_LT (latency.getLongestDelayMs(), tptest::answerLimitMs (100)) << "delivered " << latency.getDelivered();
    RecordProperty ("longestDelayMs", latency.getLongestDelayMs());

    EXPECT_EQ (dialogs->midiErrors, 0);
    EXPECT_EQ (dialogs->deviceListErrors, 0);
    ASSERT_EQ (tabs().getNumTabs(), 1);
    EXPECT_EQ (manager().getNumEntries(), 1);
    EXPECT_EQ (manager().getCurrent(), entryOf (pedal (0)));
    ASSERT_TRUE (frameOfCurrentTab());
    EXPECT_EQ (tabs().getCurrentEditor(), editorBefore);
    EXPECT_TRUE (editorBefore->getSectionEditor()->isVisible());
    ASSERT_NE (entryOf (pedal (0)), nullptr);
    EXPECT_EQ (entryOf (pedal (0))->getId(), idBefore);
    EXPECT_EQ (patchRequestsTo (pedal (0)), requestsBefore) << "the pedal left was read again";
    writeShot (*main, shot + "after");
}

INSTANTIATE_TEST_SUITE_P (Languages, HubPulledOut, ::testing::Values (
    LanguageCase { "en", "C" },
    LanguageCase { "ja", "ja_JP.UTF-8" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace tpmain
