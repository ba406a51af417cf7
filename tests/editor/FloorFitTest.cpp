// Every unit panel of the installed layouts fits the chain view's floor as the drawing thread lays
// it out: placed by its first input jack on the jack row, the whole panel lies inside the floor's
// height, every jack sits on the cable row, the title and the controls lie on the panel, no two
// controls overlap, and none of them lies under the highlight bar drawn over chosen units.
#include "base/AppPaths.h"
#include "base/YXMLDocument.h"
#include "editor/FloorThread.h"
#include "editor/SectionEditor.h"
#include "editor/TypeLibUI.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"
#include "platform/PlatformEnv.h"
#include "resources/BuiltinImages.h"
#include "support/TestHelpers.h"
#include "editor/ChainTestSupport.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace T913;

namespace
{
using FloorModel = tpeditor::InstalledModel;

using PanelsOnTheFloor = tpeditor::BuiltInstallTest<FloorModel>;

juce::String describe (const juce::Rectangle<int>& r) { return r.toString(); }

TEST_P (PanelsOnTheFloor, FitWholeOnTheJackRowAndClearOfTheHighlightBar)
{
    const auto& c = GetParam();
    const int floorHeight = SectionEditor::kHeight;
    const int barHeight = BuiltinImages::get ("FloorHighlight").getHeight();
    ASSERT_GT (barHeight, 0);
    const juce::Rectangle<int> bar (0, FloorThread::jackRowY + 1, 100000, barHeight);

    int panels = 0;
    tpeditor::forEachInstalledPanel (c, panels, [&] (T913::TypeLib&, TypeUI& panel)
    {
        panel.placeByFirstInput (FloorThread::startX, FloorThread::jackRowY);
        const auto area = panel.getBounds();
        EXPECT_GE (area.getY(), 0) << describe (area);
        EXPECT_LE (area.getBottom(), floorHeight) << describe (area);

        ASSERT_FALSE (panel.getInputJacks().empty());
        const int jackY = panel.getInputJacks().front().getY();
        for (auto& jack : panel.getOutputJacks())
            EXPECT_EQ (jack.getY(), jackY) << "output jack off the cable row";

        const auto title = panel.getTypeChangeArea();
        EXPECT_TRUE (area.contains (title)) << describe (title);
        EXPECT_FALSE (title.intersects (bar)) << describe (title);

        for (int i = 0; i < panel.getNumControls(); ++i)
        {
            const auto r = panel.getControl (i)->getBounds();
            EXPECT_TRUE (area.contains (r)) << "control " << i << " " << describe (r);
            EXPECT_FALSE (r.intersects (bar)) << "control " << i << " under the bar " << describe (r);
            EXPECT_FALSE (r.intersects (title)) << "control " << i << " on the title " << describe (r);
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE (r.intersects (panel.getControl (j)->getBounds()))
                    << "controls " << j << " and " << i << " overlap";
        }
    });
    EXPECT_GT (panels, 10);
}

INSTANTIATE_TEST_SUITE_P (Models, PanelsOnTheFloor, ::testing::ValuesIn (tpeditor::installedModels()),
    [] (const auto& info) { return std::string (info.param.folder); });
} // namespace
