#pragma once

#include "MainComponentFixture.h"

#include "guiservices/T913LookAndFeel.h"
#include "shell/HelloWorldWindow.h"

namespace tpmain
{
/** The real controller on emulated pedals, its main component in a real main window. */
class MainWindowFixture : public MainComponentFixture
{
protected:
    void SetUp() override
    {
        MainComponentFixture::SetUp();
        // As the program's composition root does: the settings keep the window's last position.
        AppSetting::setWindowPositionSource ([] (int& x, int& y)
        {
            auto* w = AppGlobals::getMainWindow();
            if (w == nullptr)
                return false;
            x = w->getX();
            y = w->getY();
            return true;
        });
    }

    void TearDown() override
    {
        window.reset();          // deletes the controller it owns
        AppSetting::setWindowPositionSource (nullptr);
        MainComponentFixture::TearDown();
    }

    void openWindowWith (std::initializer_list<const char*> models)
    {
        for (auto* m : models)
            addPedal (m);

        MainWindowServices s;
        s.textSource = [] (const juce::String& key) { return LocalizeManager::getInstance()->getString (key); };
        s.createLookAndFeel = [] { return std::unique_ptr<juce::LookAndFeel> (std::make_unique<T913LookAndFeel>()); };
        s.createController = [this] (const juce::String& line) -> std::unique_ptr<MainWindowController>
        {
            return std::make_unique<InstController> (line, makeGuiServices());
        };
        window = std::make_unique<HelloWorldWindow> ("", std::move (s));
        settleKeepingLogs();
    }

    std::unique_ptr<HelloWorldWindow> window;
};

} // namespace tpmain
