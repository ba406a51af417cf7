/*
 * Keeps a text map of what the program shows up to date in a file. A timer describes the pointer
 * and the showing desktop windows, walks down through their showing children and adds extra lines
 * for tab sets, section editors and type choosers. The floor's units are first copied under the
 * unit lock and then mapped to screen pixels with the lock free. The new text is compared with the
 * last one written, so an unchanged screen costs no write.
 */
#include "shell/ScreenMapWriter.h"

#include "shell/EditorsTab.h"
#include "core/base/WholeFileWriter.h"
#include "core/controller/ChangeRecord.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThread.h"
#include "editor/FxChainT913.h"
#include "editor/ModuleComponent.h"
#include "editor/SectionEditor.h"
#include "editor/SectionEditorAndTotal.h"
#include "editor/TypeChgComponent.h"
#include "editor/TypeUI.h"
#include "editor/UnitDragSectionEditor.h"
#include "platform/PlatformEnv.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace T913
{
namespace
{
constexpr int kLookIntervalMs = 100;

/** One line of tab-separated fields; texts lose their tabs and line breaks. */
class Line
{
public:
    explicit Line (const char* kind) : text (kind) {}

    Line& operator<< (int value)                    { text << '\t' << value; return *this; }
    Line& operator<< (const juce::String& value)
    {
        // One space replaces each tab or line break, so a text stays a single field and the fields
        // after it keep their places.
        text << '\t' << value.replaceCharacters ("\t\r\n", "   ");
        return *this;
    }
    Line& operator<< (juce::Rectangle<int> r)       { return *this << r.getX() << r.getY() << r.getWidth() << r.getHeight(); }

    juce::String text;
};

juce::String classNameOf (const juce::Component& c)
{
    // juce::Component is polymorphic, so typeid gives the class of the actual object behind the
    // reference.
    const char* mangled = typeid (c).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free must release it. If it fails, the
    // raw name is used.
    std::unique_ptr<char, void (*) (void*)> demangled (abi::__cxa_demangle (mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled != nullptr ? juce::String (demangled.get()) : juce::String (mangled);
}

/** What the floor thread's chain holds, in floor coordinates (read under the unit lock). */
struct FloorControl
{
    int index = 0, kind = 0, param = 0, value = 0, maximum = 0;
    bool active = false;
    // Both stay -1 when the control is no knob or slider, or when the chain makes no change record
    // for it.
    int module = -1, sentParam = -1;
    juce::Rectangle<int> bounds;
};

struct FloorUnit
{
    int number = 0, position = 0;
    juce::String typeName;
    juce::Rectangle<int> bounds, typeArea;
    std::vector<FloorControl> controls;
};

std::vector<FloorUnit> readFloorUnits (FxChainT913& chain)
{
    std::vector<FloorUnit> units;
    // Held for the whole loop, because units and controls are read through the chain's pointers.
    // The result holds copied values, so it can be used after the lock is released.
    const juce::ScopedLock hold (chain.getUnitLock());
    for (int entry = 0; entry < chain.getCount(); ++entry)
    {
        auto* unit = chain.getItem (entry);
        if (unit == nullptr)
            continue;
        FloorUnit u;
        // Numbers count the chain's entries from 1 and keep gaps: with entry 1 null, entries 0 and
        // 2 become units 1 and 3.
        u.number = entry + 1;
        u.position = chain.positionOfEntry (entry);
        u.typeName = unit->getTypeName();
        u.bounds = unit->getBounds();
        u.typeArea = unit->getTypeChangeArea();
        for (int k = 0; k < unit->getNumControls(); ++k)
        {
            auto* c = unit->getControl (k);
            if (c == nullptr)
                continue;
            FloorControl fc;
            fc.index = k;
            fc.kind = c->getKind();
            fc.param = c->getParamIndex();
            fc.value = c->getValue();
            fc.maximum = c->getMax();
            fc.active = c->isActive();
            fc.bounds = c->getBounds();
            if (c->getKind() == CtrlBase::knob || c->getKind() == CtrlBase::slider)
            {
                HitRecord hit { HitRecord::control, unit, u.number, c };
                ChangeRecord change;
                // Only a result of 0 is taken as a filled-in change; otherwise the control keeps
                // -1 for both parts of the address.
                if (chain.makeParamChange (&hit, &change) == 0)
                {
                    fc.module = change.module;
                    fc.sentParam = change.parameter;
                }
            }
            u.controls.push_back (fc);
        }
        units.push_back (std::move (u));
    }
    return units;
}

class ScreenDescription
{
public:
    juce::String take()                             { return out.joinIntoString ("\n") + "\nend\n"; }

    void describePointer (const juce::MouseInputSource& mouse)
    {
        const auto at = mouse.getScreenPosition().roundToInt();
        add (Line ("pointer") << at.x << at.y << (mouse.isDragging() ? 1 : 0));
    }

    void describeWindow (juce::Component& window)
    {
        add (Line ("window") << window.getScreenBounds() << window.getName());
        describeChildren (window, 0);
    }

private:
    void add (const Line& line)                     { out.add (line.text); }

    // A hidden child is left out with everything below it. The window passes depth 0, so its
    // direct children are written with depth 1.
    void describeChildren (juce::Component& parent, int depth)
    {
        for (auto* child : parent.getChildren())
            if (child != nullptr && child->isShowing())
                describeComponent (*child, depth + 1);
    }

    void describeComponent (juce::Component& c, int depth)
    {
        juce::String text;
        int on = 0, over = 0;
        if (auto* button = dynamic_cast<juce::Button*> (&c))
        {
            text = button->getButtonText();
            on = button->getToggleState() ? 1 : 0;
            over = button->isOver() ? 1 : 0;
        }
        else if (auto* label = dynamic_cast<juce::Label*> (&c))
        {
            text = label->getText();
        }
        // Text stays empty and the two flags 0 for other kinds of component, so the line has the
        // same number of fields for every class.
        add (Line ("component") << depth << c.getScreenBounds() << classNameOf (c) << c.getName() << text << on << over);

        if (auto* tabs = dynamic_cast<EditorsTab*> (&c))
            describeTabs (*tabs);
        if (auto* editor = dynamic_cast<SectionEditor*> (&c))
            describeFloor (*editor);
        if (auto* chooser = dynamic_cast<TypeChgComponent*> (&c))
            describeChooser (*chooser);

        describeChildren (c, depth);
    }

    void describeTabs (EditorsTab& tabs)
    {
        auto& bar = tabs.getTabbedButtonBar();
        const auto names = tabs.getTabNames();
        for (int i = 0; i < tabs.getNumTabs(); ++i)
        {
            auto* button = bar.getTabButton (i);
            auto* container = tabs.getEditor (i);
            // A tab without a button or an editor still gets its line, with an empty rectangle,
            // model flags 0 or entry id -1.
            add (Line ("tab") << i << (button != nullptr ? button->getScreenBounds() : juce::Rectangle<int>())
                              << (tabs.getCurrentTabIndex() == i ? 1 : 0)
                              << (container != nullptr ? (int) container->getModelFlags() : 0)
                              << (container != nullptr ? container->getCurrentDataId() : -1)
                              << names[i]);
        }
    }

    void describeFloor (SectionEditor& editor)
    {
        auto* floor = editor.getFloorThread();
        // Written before the checks below, so an editor with nothing to show still has its floor
        // line, with busy 0 if there is no floor thread.
        add (Line ("floor") << editor.getScreenBounds() << (int) editor.getModelFlags()
                            << (floor != nullptr && floor->isBusy() ? 1 : 0));
        auto* chain = editor.getChain();
        if (floor == nullptr || chain == nullptr || floor->getVisibleArea().isEmpty())
            return;

        // The units are read under the unit lock; the drawing thread's view (its drawing lock comes
        // before the unit lock) is asked afterwards, for each rectangle.
        const auto units = readFloorUnits (*chain);
        const auto toScreen = [&] (juce::Rectangle<int> r)
        {
            // Both corners are mapped, not just the origin, so the width and height also come out
            // in screen pixels.
            const auto topLeft = editor.localPointToGlobal (floor->floorToEditor (r.getTopLeft()));
            const auto bottomRight = editor.localPointToGlobal (floor->floorToEditor (r.getBottomRight()));
            return juce::Rectangle<int> (topLeft, bottomRight);
        };
        for (const auto& u : units)
        {
            add (Line ("unit") << u.number << toScreen (u.bounds) << u.position << u.typeName);
            if (! u.typeArea.isEmpty())
                add (Line ("typearea") << u.number << toScreen (u.typeArea));
            for (const auto& c : u.controls)
                add (Line ("control") << u.number << c.index << toScreen (c.bounds) << c.kind << c.param << c.value
                                      << c.maximum << (c.active ? 1 : 0) << c.module << c.sentParam);
        }

        if (auto* dragging = dynamic_cast<UnitDragSectionEditor*> (&editor))
        {
            auto& drag = dragging->getUnitDrag();
            const auto marker = drag.getMarker();
            add (Line ("unitdrag") << (drag.isDragging() ? 1 : 0) << drag.getSource() << marker.index << marker.x
                                   << drag.getCounts().firstModule << drag.getCounts().count);
        }
    }

    void describeChooser (TypeChgComponent& chooser)
    {
        add (Line ("chooser") << chooser.getScreenBounds() << chooser.getHoveredIndex() << (chooser.hasWaited() ? 1 : 0));
        const auto current = chooser.getCurrentTileRect();
        // Hidden tiles are skipped but keep their index: with tile 1 hidden, tiles 0 and 2 are
        // listed as 0 and 2. The current tile is recognised by its bounds within its parent, not
        // by the screen bounds that are written.
        for (int i = 0; i < chooser.getNumTiles(); ++i)
            if (auto* tile = chooser.getTile (i); tile != nullptr && tile->isShowing())
                add (Line ("tile") << i << tile->getScreenBounds() << (tile->getBounds() == current ? 1 : 0)
                                   << tile->getTypeName());
    }

    juce::StringArray out;
};
} // namespace

ScreenMapWriter::ScreenMapWriter (juce::File f) : file (std::move (f))
{
    startTimer (kLookIntervalMs);
}

ScreenMapWriter::~ScreenMapWriter()
{
    stopTimer();
}

juce::String ScreenMapWriter::describeScreen()
{
    ScreenDescription description;
    auto& desktop = juce::Desktop::getInstance();
    description.describePointer (desktop.getMainMouseSource());
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->isShowing())
            description.describeWindow (*window);
    return description.take();
}

juce::File ScreenMapWriter::fileFromEnvironment()
{
    const auto path = juce::SystemStats::getEnvironmentVariable (platform::kScreenMapVariable, {});
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

void ScreenMapWriter::timerCallback()
{
    const auto now = describeScreen();
    // The description is never empty, so the first look differs from the empty lastWritten and is
    // written as map 1. The pointer is part of the text, so moving it alone causes a rewrite.
    if (now == lastWritten)
        return;
    // A failed write is tried again at the next look.
    if (writeTextFileWhole (file, "map\t" + juce::String (serial + 1) + "\n" + now).wasOk())
    {
        // Text and serial advance only after a successful write, so the serial grows by one with
        // each map that reached the file.
        lastWritten = now;
        ++serial;
    }
}
} // namespace T913
