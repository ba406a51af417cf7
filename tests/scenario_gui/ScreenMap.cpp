#include "ScreenMap.h"

namespace scenario
{
namespace
{
struct Fields
{
    explicit Fields (const juce::String& line)  { items.addTokens (line, "\t", {}); }

    int number (int i) const                    { return items[i].getIntValue(); }
    juce::String text (int i) const             { return items[i]; }
    juce::Rectangle<int> rect (int i) const     { return { number (i), number (i + 1), number (i + 2), number (i + 3) }; }
    int size() const                            { return items.size(); }

    juce::StringArray items;
};
} // namespace

std::optional<ScreenMap> ScreenMap::read (const juce::File& file)
{
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    if (lines.isEmpty() || ! lines[0].startsWith ("map\t") || ! lines.contains ("end"))
        return std::nullopt;

    ScreenMap map;
    for (const auto& line : lines)
    {
        const Fields f (line);
        const auto kind = f.text (0);
        if (kind == "map")
            map.serial = f.number (1);
        else if (kind == "pointer" && f.size() >= 4)
            map.pointer = MapPointer { { f.number (1), f.number (2) }, f.number (3) != 0 };
        else if (kind == "window" && f.size() >= 6)
            map.windows.push_back ({ f.rect (1), f.text (5) });
        else if (kind == "component" && f.size() >= 11)
            map.components.push_back ({ f.number (1), f.rect (2), f.text (6), f.text (7), f.text (8), f.number (9) != 0, f.number (10) != 0 });
        else if (kind == "tab" && f.size() >= 10)
            map.tabs.push_back ({ f.number (1), f.rect (2), f.number (6) != 0, (juce::uint32) f.number (7), f.number (8), f.text (9) });
        else if (kind == "floor" && f.size() >= 7)
            map.floor = MapFloor { f.rect (1), (juce::uint32) f.number (5), f.number (6) != 0 };
        else if (kind == "unit" && f.size() >= 8)
            map.units.push_back ({ f.number (1), f.rect (2), f.number (6), f.text (7), {} });
        else if (kind == "typearea" && f.size() >= 6)
        {
            for (auto& u : map.units)
                if (u.number == f.number (1))
                    u.typeArea = f.rect (2);
        }
        else if (kind == "control" && f.size() >= 14)
        {
            MapControl c;
            c.unit = f.number (1);
            c.index = f.number (2);
            c.bounds = f.rect (3);
            c.kind = f.number (7);
            c.param = f.number (8);
            c.value = f.number (9);
            c.maximum = f.number (10);
            c.active = f.number (11) != 0;
            c.module = f.number (12);
            c.sentParam = f.number (13);
            map.controls.push_back (c);
        }
        else if (kind == "unitdrag" && f.size() >= 7)
            map.unitDrag = MapUnitDrag { f.number (1) != 0, f.number (2), f.number (3), f.number (4), f.number (5), f.number (6) };
        else if (kind == "chooser" && f.size() >= 7)
            map.chooser = MapChooser { f.rect (1), f.number (5), f.number (6) != 0 };
        else if (kind == "tile" && f.size() >= 8)
            map.tiles.push_back ({ f.number (1), f.rect (2), f.number (6) != 0, f.text (7) });
    }
    return map;
}

const MapWindow* ScreenMap::mainWindow() const
{
    // The splash bears the program's name too; only the main window is at least 800 x 550.
    for (const auto& w : windows)
        if (w.title == "YOKA Tweak&Pass" && w.bounds.getWidth() >= 800 && w.bounds.getHeight() >= 550)
            return &w;
    return nullptr;
}

const MapTab* ScreenMap::tabOfModel (juce::uint32 modelFlags) const
{
    for (const auto& t : tabs)
        if ((t.modelFlags & modelFlags) != 0)
            return &t;
    return nullptr;
}

const MapTab* ScreenMap::frontTab() const
{
    for (const auto& t : tabs)
        if (t.front)
            return &t;
    return nullptr;
}

const MapUnit* ScreenMap::unit (int number) const
{
    for (const auto& u : units)
        if (u.number == number)
            return &u;
    return nullptr;
}

const MapControl* ScreenMap::control (int unitNumber, int index) const
{
    for (const auto& c : controls)
        if (c.unit == unitNumber && c.index == index)
            return &c;
    return nullptr;
}

const MapComponent* ScreenMap::findComponent (const juce::String& classSuffix, const juce::String& name) const
{
    for (const auto& c : components)
        if (c.className.endsWith (classSuffix) && c.name == name)
            return &c;
    return nullptr;
}

juce::StringArray ScreenMap::unitTypes() const
{
    juce::StringArray types;
    for (const auto& u : units)
        types.add (u.typeName);
    return types;
}

juce::String ScreenMap::summary() const
{
    juce::String s;
    s << "map " << serial << ":";
    for (const auto& t : tabs)
        s << " tab " << t.name << (t.front ? " (front)" : "");
    if (floor.has_value())
        s << "; floor of model 0x" << juce::String::toHexString ((int) floor->modelFlags) << (floor->busy ? " (drawing)" : "")
          << "; units " << unitTypes().joinIntoString (", ");
    if (chooser.has_value())
        s << "; chooser with " << (int) tiles.size() << " tiles";
    return s;
}
} // namespace scenario
