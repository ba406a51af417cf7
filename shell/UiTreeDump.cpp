#include "shell/UiTreeDump.h"

#include "core/base/WholeFileWriter.h"
#include "editor/FloorThread.h"
#include "editor/FxChainT913.h"
#include "editor/SectionEditor.h"
#include "editor/SectionEditorAndTotal.h"
#include "editor/TypeUI.h"
#include "platform/PlatformEnv.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace T913
{
namespace
{
juce::String classNameOf (const juce::Component& c)
{
    int status = 0;
    char* readable = abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status);
    juce::String name (status == 0 && readable != nullptr ? readable : typeid (c).name());
    std::free (readable);
    return name.replace ("T913::", {}).replace ("juce::", {});
}

juce::String quoted (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"").replace ("\n", "\\n") + "\"";
}

juce::String detailsOf (const juce::Component& c)
{
    juce::String out;
    if (auto* tab = dynamic_cast<const juce::TabBarButton*> (&c))
        out << " front=" << (tab->isFrontTab() ? 1 : 0);
    if (auto* button = dynamic_cast<const juce::Button*> (&c))
        out << " text=" << quoted (button->getButtonText());
    if (auto* container = dynamic_cast<const SectionEditorAndTotal*> (&c))
        out << " model=" << juce::String::toHexString ((int) container->getModelFlags());

    if (auto* editor = dynamic_cast<const SectionEditor*> (&c))
    {
        auto* floor = editor->getFloorThread();
        auto* chain = editor->getChain();
        const bool drawn = floor != nullptr && editor->getFrontIndex() != -1 && ! floor->getContentArea().isEmpty();
        out << " drawn=" << (drawn ? 1 : 0);
        if (chain != nullptr)
        {
            const auto view = floor != nullptr ? floor->getVisibleArea() : juce::Rectangle<int>();
            juce::StringArray types;
            int shown = 0;
            const juce::ScopedLock hold (chain->getUnitLock());
            for (int i = 0; i < chain->getCount(); ++i)
                if (auto* unit = chain->getItem (i))
                {
                    types.add (unit->getTypeName());
                    shown += view.intersects (unit->getBounds()) ? 1 : 0;
                }
            out << " units=" << types.size() << " shown=" << shown << " types=" << types.joinIntoString (",");
        }
    }
    return out;
}

void describe (const juce::Component& c, int depth, juce::String& out)
{
    if (! c.isVisible())
        return;
    const auto b = c.getScreenBounds();
    out << juce::String::repeatedString ("  ", depth) << classNameOf (c)
        << " x=" << b.getX() << " y=" << b.getY() << " w=" << b.getWidth() << " h=" << b.getHeight();
    if (c.getName().isNotEmpty())
        out << " name=" << quoted (c.getName());
    out << detailsOf (c) << "\n";
    for (auto* child : c.getChildren())
        describe (*child, depth + 1, out);
}
} // namespace

UiTreeDump::UiTreeDump (const juce::File& file, int periodMs)
    : target (file), request (file.getFullPathName() + ".request")
{
    startTimer (juce::jmax (10, periodMs));
}

UiTreeDump::~UiTreeDump()
{
    stopTimer();
}

std::unique_ptr<UiTreeDump> UiTreeDump::fromEnvironment()
{
    const auto path = platform::environmentTextOrEmpty (platform::kUiDumpVariable);
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};
    return std::make_unique<UiTreeDump> (juce::File (path));
}

juce::String UiTreeDump::describeDesktop()
{
    juce::String out;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i))
            describe (*window, 0, out);
    return out;
}

void UiTreeDump::timerCallback()
{
    if (! request.existsAsFile())
        return;
    request.deleteFile();
    const auto written = writeTextFileWhole (target, describeDesktop());
    if (written.failed())
        juce::Logger::writeToLog ("The component listing could not be written: " + written.getErrorMessage());
}
} // namespace T913
