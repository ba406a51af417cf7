// Closing a tab while its chain is being drawn: the drawing thread calls into its section editor
// (size, direction, the notice of a finished blit), so it must have ended before the first
// destructor of the editor runs, in every family. The thread is held inside a blit until it is
// told to exit; at that moment the editor must still be whole (its family's type).
#include "core_controller/CommandsFixture.h"
#include "editor_gui/EditorGuiFixture.h"

#include "editor/FloorThread.h"
#include "editor/SectionEditorAndTotal.h"
#include "editor/SectionEditorL6.h"
#include "editor/SectionEditorR4.h"
#include "editor/SectionEditorR6.h"
#include "editor/SectionEditorR6v2.h"
#include "editor/SectionEditorR9.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace
{
using namespace T913;

struct FamilyCase
{
    const char* model;
    const char* resources;
    /** The editor is still of its family's type. */
    std::function<bool (const SectionEditor*)> isWhole;
};

void PrintTo (const FamilyCase& c, std::ostream* os)   { *os << c.model; }

template <typename Family>
std::function<bool (const SectionEditor*)> ofFamily()
{
    return [] (const SectionEditor* e) { return dynamic_cast<const Family*> (e) != nullptr; };
}

class EditorTeardown : public tpeditorgui::TabOnDesk<FamilyCase> {};

TEST_P (EditorTeardown, TheDrawingThreadEndsBeforeTheEditorIsTakenDown)
{
    const auto& c = GetParam();
    ASSERT_TRUE (tpeditorgui::copyInstallResources (install, { c.resources }));
    AppPaths::resetInstallFolderCache();
    startWith ({ c.model });
    ASSERT_NE (entryOf (pedal (0)), nullptr);

    window.setSize (1700, 300);
    tab = tpeditorgui::showTabOf (window, *controller, *entryOf (pedal (0)));
    ASSERT_NE (tab, nullptr);
    auto* editor = dynamic_cast<SectionEditor*> (tab->getSectionEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (c.isWhole (editor));
    tab->startFloorThread();
    ASSERT_TRUE (tpeditorgui::floorFrameDrawn (*editor));

    // The next blit on the drawing thread waits there until the thread is told to exit, then
    // looks at what its editor is at that moment. The hook is set while the thread is stopped.
    auto* thread = editor->getFloorThread();
    editor->setFloorThreadRunning (false);
    juce::WaitableEvent insideBlit;
    std::atomic<int> wholeWhenStopped { -1 };
    thread->onBlitted = [&]
    {
        if (juce::Thread::getCurrentThread() != thread)
            return;     // a blit of the message thread (a scroll, a resize)
        insideBlit.signal();
        for (int i = 0; i < 1000 && ! thread->threadShouldExit(); ++i)
            juce::Thread::sleep (2);
        if (thread->threadShouldExit() && wholeWhenStopped.load() < 0)
            wholeWhenStopped = c.isWhole (editor) ? 1 : 0;
    };
    editor->setFloorThreadRunning (true);      // starts with a full redraw
    ASSERT_TRUE (insideBlit.wait (5000));

    tab.reset();
    EXPECT_EQ (wholeWhenStopped.load(), 1) << "the drawing thread ran on while the editor was taken down";
}

INSTANTIATE_TEST_SUITE_P (Families, EditorTeardown, ::testing::Values (
    FamilyCase { "R4Ko", "R4Ko", ofFamily<SectionEditorR4>() },
    FamilyCase { "R6", "R6", ofFamily<SectionEditorR6>() },
    FamilyCase { "L6", "L6", ofFamily<SectionEditorL6>() },
    FamilyCase { "R6v2", "R6Q", ofFamily<SectionEditorR6v2>() },
    FamilyCase { "R9", "R9", ofFamily<SectionEditorR9>() }),
    [] (const auto& info) { return std::string (info.param.model); });
} // namespace
