#include "AppGlobals.h"

namespace T913::AppGlobals
{
namespace
{
HelloWorldWindow* mainWindow = nullptr;
juce::ApplicationCommandManager* commandManager = nullptr;

juce::String* menuTitles()
{
    static juce::String titles[kNumMenuTitles];
    return titles;
}
} // namespace

HelloWorldWindow* getMainWindow() noexcept { return mainWindow; }
void setMainWindow (HelloWorldWindow* w) noexcept { mainWindow = w; }

juce::ApplicationCommandManager* getCommandManager() noexcept { return commandManager; }
void setCommandManager (juce::ApplicationCommandManager* m) noexcept { commandManager = m; }

const juce::String& getMenuTitle (int index)
{
    static const juce::String none;
    return juce::isPositiveAndBelow (index, (int) kNumMenuTitles) ? menuTitles()[index] : none;
}

void setMenuTitle (int index, const juce::String& text)
{
    if (juce::isPositiveAndBelow (index, (int) kNumMenuTitles))
        menuTitles()[index] = text;
}

const char* getMenuTitleKey (int index) noexcept
{
    static const char* const keys[kNumMenuTitles] = { "Menu/Title/File", "Menu/Title/Edit",
                                                      "Menu/Title/Device", "Menu/Title/Display",
                                                      "Menu/Title/Help" };
    return juce::isPositiveAndBelow (index, (int) kNumMenuTitles) ? keys[index] : "";
}
} // namespace T913::AppGlobals
