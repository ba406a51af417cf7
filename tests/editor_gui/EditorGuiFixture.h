#pragma once

// What the editor window tests share: their pictures, the message loop they wait on, the floor
// frame they wait for and the mouse events they hand the editors.
#include "core_controller/CommandsFixture.h"
#include "support/Screenshots.h"

#include "controller/CurrentData.h"
#include "editor/EditorContainerFactory.h"
#include "editor/FloorThread.h"
#include "editor/SectionEditorAndTotal.h"
#include "editor/SectionEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tpeditorgui
{
/** A controller on emulated pedals and a tab container the test makes on a window of its own;
    the tab goes first at the end, then the window, then the controller. */
template <typename Param>
class TabOnDesk : public tpcontroller::CommandsFixture, public ::testing::WithParamInterface<Param>
{
protected:
    void TearDown() override
    {
        tab.reset();
        window.removeFromDesktop();
        tpcontroller::CommandsFixture::TearDown();
    }

    juce::Component window;
    std::unique_ptr<T913::SectionEditorAndTotal> tab;
};

/** Writes the image as build/screenshots/<fileName> (the name ends in .png). */
inline void writePng (const juce::Image& image, const juce::String& fileName)
{
    ASSERT_TRUE (tptest::saveScreenshot (image, fileName.upToLastOccurrenceOf (".png", false, false))) << fileName;
}

/** Runs the message loop until the condition holds, for at most ms milliseconds. */
inline bool waitUntil (const std::function<bool()>& condition, int ms = 3000)
{
    for (int waited = 0; waited < ms; waited += 10)
    {
        if (condition())
            return true;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return condition();
}

/** Until the editor's floor thread has drawn everything asked of it and flipped a buffer. */
inline ::testing::AssertionResult floorFrameDrawn (T913::SectionEditor& editor)
{
    auto* t = editor.getFloorThread();
    if (t == nullptr)
        return ::testing::AssertionFailure() << "the editor has no floor thread";
    if (! waitUntil ([&] { return editor.getFrontIndex() != -1 && t->getQueueSize() == 0 && ! t->isBusy()
                                  && ! t->getContentArea().isEmpty(); }))
        return ::testing::AssertionFailure() << "no frame drawn";
    return ::testing::AssertionSuccess();
}

/** The entry's editor tab as the program makes it, shown in the window on the desktop; null
    when the factory makes none. */
inline std::unique_ptr<T913::SectionEditorAndTotal> showTabOf (juce::Component& window, T913::InstController& controller,
                                                                T913::CurrentData& entry)
{
    auto tab = T913::createEditorContainer (controller, entry.getModelFlags());
    if (tab == nullptr)
        return tab;
    tab->setCurrentDataId (entry.getId());
    window.addAndMakeVisible (*tab);
    window.addToDesktop (0);
    window.setVisible (true);
    return tab;
}

/** A mouse event on the component at p; a drag or release when downAt gives where it went down. */
inline juce::MouseEvent mouseEventOn (juce::Component& c, juce::Point<int> p, int mods,
                                      std::optional<juce::Point<int>> downAt = {})
{
    const auto now = juce::Time::getCurrentTime();
    const auto down = downAt.value_or (p).toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), juce::ModifierKeys (mods),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, down, now, 1, downAt.has_value());
}

/** What the MIDI input thread hands the pedal's events to, as the tab list does; set and cleared
    under its lock. */
template <typename Target>
class EventFeed
{
public:
    void set (Target* t)
    {
        const juce::ScopedLock hold (lock);
        target = t;
    }

    /** MIDI input thread: f on the target under the lock, unless none is set. */
    template <typename Fn>
    void with (Fn&& f)
    {
        const juce::ScopedLock hold (lock);
        if (target != nullptr)
            f (*target);
    }

private:
    juce::CriticalSection lock;
    Target* target = nullptr;   // lock
};

/** Copies the install folder's resources/<folder> of each model and Localize into the test's
    install folder; true when all were copied. */
inline bool copyInstallResources (const juce::File& install, std::initializer_list<const char*> folders)
{
    const juce::File built (TP_BUILD_INSTALL_DIR);
    for (auto folder : folders)
        if (! built.getChildFile ("resources").getChildFile (folder)
                  .copyDirectoryTo (install.getChildFile ("resources").getChildFile (folder)))
            return false;
    return built.getChildFile ("Localize").copyDirectoryTo (install.getChildFile ("Localize"));
}
} // namespace tpeditorgui
