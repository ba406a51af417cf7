/*
 * Turns the editor's text listing into a ScreenMap and answers questions about it. ask requests a
 * fresh listing through a file and waits for it, then parse goes through the text line by line:
 * parseLine splits each line into depth, kind and fields, and the kind decides which part of the
 * map it fills. The order of the lines matters, because some of them complete or belong to earlier
 * ones. The lookups return pointers into the map's own vectors, so a result is good only while
 * that map lives unchanged.
 */
#include "ScreenMap.h"

#include <algorithm>

#include "ScenarioProcess.h"

#include <map>

namespace scenario
{
namespace
{
/** One line of the listing: its depth, its first word and its key=value fields. */
struct ListingLine
{
    int depth = 0;
    juce::String kind;
    std::map<juce::String, juce::String> fields;

    // A missing key reads as empty text here and as the given default in number, so a line may
    // leave fields out without failing the parse.
    juce::String text (const char* key) const
    {
        const auto it = fields.find (key);
        return it != fields.end() ? it->second : juce::String();
    }
    int number (const char* key, int otherwise = 0) const
    {
        const auto it = fields.find (key);
        return it != fields.end() ? it->second.getIntValue() : otherwise;
    }
    // Flags are read as hexadecimal digits: 200 gives 0x200, which is 512 and not two hundred.
    juce::uint32 flags (const char* key) const       { return (juce::uint32) text (key).getHexValue32(); }
    bool flag (const char* key) const                { return number (key) != 0; }
    /** The rectangle of the keys x, y, w, h, each after the prefix. */
    juce::Rectangle<int> bounds (const juce::String& prefix = {}) const
    {
        // With the prefix "up" the keys are upx, upy, upw and uph. Missing keys count as 0, so a
        // line without them gives an empty rectangle.
        const auto at = [&] (const char* key) { return number ((prefix + key).toRawUTF8()); };
        return { at ("x"), at ("y"), at ("w"), at ("h") };
    }
};

// Splits one line by hand, moving a single character pointer forward. Four spaces followed by
// TabBarButton index=1 text="My pedal" give depth 2, kind TabBarButton, and the fields index and
// text, the latter with its space kept because of the quotes.
ListingLine parseLine (const juce::String& line)
{
    ListingLine out;
    auto p = line.getCharPointer();
    while (*p == ' ')
    {
        ++p;
        ++out.depth;
    }
    // Each level is indented by two spaces; the division drops an odd one, so five spaces still
    // mean depth 2.
    out.depth /= 2;
    juce::String word;
    while (! p.isEmpty() && *p != ' ')
        word << *p++;
    out.kind = word;
    while (! p.isEmpty())
    {
        while (*p == ' ')
            ++p;
        juce::String key, value;
        while (! p.isEmpty() && *p != '=' && *p != ' ')
            key << *p++;
        // A word without an equals sign is dropped. Spaces at the end of a line also come through
        // here, with an empty key, and the outer loop then stops.
        if (*p != '=')
            continue;
        ++p;
        if (*p == '"')
        {
            ++p;
            while (! p.isEmpty() && *p != '"')
            {
                // A backslash followed by n becomes a line break, and before any other character
                // it just yields that character, so an escaped quote doesn't end the value. A lone
                // backslash at the end of the line is kept as it is.
                if (*p == '\\' && ! (p + 1).isEmpty())
                {
                    ++p;
                    value << (*p == 'n' ? juce::juce_wchar ('\n') : *p);
                    ++p;
                }
                else
                    value << *p++;
            }
            if (*p == '"')
                ++p;
        }
        else
            while (! p.isEmpty() && *p != ' ')
                value << *p++;
        // When a key is repeated on one line, the last value wins.
        out.fields[key] = value;
    }
    return out;
}

bool isTooltip (const juce::String& className)
{
    return className.containsIgnoreCase ("tooltip");
}
} // namespace

std::optional<ScreenMap> ScreenMap::ask (const juce::File& listing, int timeoutMs)
{
    // The program removes the request and writes the listing whole.
    listing.deleteFile();
    // The old listing has to be gone before the request is made: the wait below takes any file
    // with content as the answer, and a leftover one would describe an earlier screen.
    const juce::File request (listing.getFullPathName() + ".request");
    if (! request.replaceWithText ({}))
        return std::nullopt;
    if (! waitUntil (timeoutMs, [&] { return listing.getSize() > 0; }))
        return std::nullopt;
    return parse (listing.loadFileAsString());
}

ScreenMap ScreenMap::parse (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);
    ScreenMap map;
    for (const auto& raw : lines)
    {
        if (raw.trim().isEmpty())
            continue;
        const auto line = parseLine (raw);
        const auto& kind = line.kind;
        if (kind == "Pointer")
        {
            map.pointer = MapPointer { { line.number ("x"), line.number ("y") }, line.flag ("down") };
            continue;
        }
        if (kind == "FloorUnit")
        {
            map.units.push_back ({ line.number ("number"), line.bounds(), line.number ("position"), line.text ("type"), {} });
            continue;
        }
        if (kind == "FloorTypeArea")
        {
            // The area is attached to a unit already read, matched by number, so this line counts
            // only after its FloorUnit line; with no such unit it is ignored.
            for (auto& u : map.units)
                if (u.number == line.number ("number"))
                    u.typeArea = line.bounds();
            continue;
        }
        if (kind == "FloorControl")
        {
            MapControl c;
            c.unit = line.number ("unit");
            c.index = line.number ("index");
            c.bounds = line.bounds();
            c.kind = line.number ("kind");
            c.param = line.number ("param");
            c.value = line.number ("value");
            c.maximum = line.number ("max");
            c.active = line.flag ("active");
            // Module and sent parameter default to -1 because 0 could be a real value; -1 means
            // the line did not give one.
            c.module = line.number ("module", -1);
            c.sentParam = line.number ("sent", -1);
            map.controls.push_back (c);
            continue;
        }
        if (kind == "TreeItem")
        {
            map.treeItems.push_back ({ line.number ("level"), line.bounds(), line.text ("label"), line.flag ("open"),
                                       line.flag ("selected"), line.flag ("shown"), line.number ("kind", -1), line.flags ("model") });
            continue;
        }
        if (kind == "ListCell")
        {
            map.listCells.push_back ({ line.number ("index"), line.bounds(), line.text ("number"), line.text ("name"),
                                       line.flag ("holds"), line.flag ("selected"), line.flag ("current") });
            continue;
        }
        if (kind == "StoreDialog")
        {
            // The three rectangles come from the same line, told apart by their prefixes: upx,
            // downx and okx are their left edges.
            map.storeDialog = MapStoreDialog { line.number ("index", -1), line.text ("number"), line.text ("name"), line.text ("source"),
                                               line.bounds ("up"), line.bounds ("down"), line.bounds ("ok") };
            continue;
        }
        if (kind == "UnitDrag")
        {
            map.unitDrag = MapUnitDrag { line.flag ("dragging"), line.number ("source", -1), line.number ("marker", -1),
                                         line.number ("markerx", -1), line.number ("first"), line.number ("count") };
            continue;
        }

        // A component.
        MapComponent c { line.depth, line.bounds(), kind, line.text ("name"), line.text ("text"), false, line.flag ("over"), line.flag ("focused") };
        // Every kind not handled above lands here, in listing order. menuEntries relies on that
        // order to tell which window a component belongs to.
        map.components.push_back (c);
        // A component at depth 0 has no parent in the listing and so is a window of its own.
        if (line.depth == 0)
            map.windows.push_back ({ c.bounds, kind, c.name });
        // Some components are recorded a second time with their special fields.
        // SectionEditorAndTotal shares the SectionEditor prefix and is excluded so that it can't
        // replace the floor. A ModuleComponent counts as a tile only when it has an index. Where
        // floor or chooser occurs more than once, the last one stays.
        if (kind == "TabBarButton")
            map.tabs.push_back ({ line.number ("index"), c.bounds, line.flag ("front"), line.flags ("model"), c.text });
        else if (kind.startsWith ("SectionEditor") && ! kind.startsWith ("SectionEditorAndTotal"))
            map.floor = MapFloor { c.bounds, line.flags ("model"), line.flag ("busy") };
        else if (kind == "TypeChgComponent")
            map.chooser = MapChooser { c.bounds, line.number ("hovered", -1), line.flag ("ready") };
        else if (kind == "ModuleComponent" && line.fields.count ("index") > 0)
            map.tiles.push_back ({ line.number ("index"), c.bounds, line.flag ("current"), line.text ("type") });
    }
    return map;
}

const MapWindow* ScreenMap::mainWindow() const
{
    for (const auto& w : windows)
        if (w.className == "HelloWorldWindow")
            return &w;
    return nullptr;
}

bool ScreenMap::mainWindowAlone() const
{
    for (const auto& w : windows)
        if (w.className != "HelloWorldWindow" && ! isTooltip (w.className))
            return false;
    // Reaching this point means that no foreign window was found, which is also true of an empty
    // listing; the main window must therefore be there as well.
    return mainWindow() != nullptr;
}

const MapTreeItem* ScreenMap::treeItem (const juce::String& label) const
{
    for (const auto& item : treeItems)
        if (item.label == label && item.shown)
            return &item;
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

juce::String ScreenMap::editorTitle() const
{
    // Only the front tab's container is showing; its bar is the one listed with a size.
    for (const auto& c : components)
        if (c.className.contains ("SectionTitleBar") && ! c.bounds.isEmpty() && c.text.isNotEmpty())
            return c.text;
    return {};
}

std::vector<MapComponent> ScreenMap::menuEntries() const
{
    std::vector<MapComponent> entries;
    // Carries the kind of the latest depth 0 component down to those nested under it, so each new
    // window switches the collecting on or off.
    bool inMenu = false;
    for (const auto& c : components)
    {
        if (c.depth == 0)
            inMenu = c.className.endsWith ("MenuWindow");
        else if (inMenu && c.className.contains ("ItemComponent"))
            entries.push_back (c);
    }
    // The listing's order need not be the order on the screen, so the entries are sorted by their
    // top edges.
    std::sort (entries.begin(), entries.end(), [] (const MapComponent& a, const MapComponent& b) { return a.bounds.getY() < b.bounds.getY(); });
    return entries;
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
    s << (int) windows.size() << " windows:";
    for (const auto& w : windows)
        s << " " << w.className;
    for (const auto& t : tabs)
        s << "; tab " << t.name << (t.front ? " (front)" : "");
    if (floor.has_value())
        s << "; floor of model 0x" << juce::String::toHexString ((int) floor->modelFlags) << (floor->busy ? " (drawing)" : "")
          << "; units " << unitTypes().joinIntoString (", ");
    if (storeDialog.has_value())
        s << "; store dialog into " << storeDialog->number << " \"" << storeDialog->name << "\"";
    if (chooser.has_value())
        s << "; chooser with " << (int) tiles.size() << " tiles" << (chooser->ready ? "" : " (building)");
    juce::StringArray items;
    for (const auto& item : treeItems)
        if (item.shown)
            items.add (item.label + (item.selected ? " (selected)" : ""));
    if (! items.isEmpty())
        s << "; tree " << items.joinIntoString (", ");
    int patches = 0;
    for (const auto& cell : listCells)
        patches += cell.holdsPatch ? 1 : 0;
    // An empty list is left out of the text, so a count of 0 patches appears only when cells are
    // in view and none of them holds one.
    if (! listCells.empty())
        s << "; list of " << (int) listCells.size() << " cells, " << patches << " with patches";
    s << "; pointer at " << pointer.position.x << ", " << pointer.position.y << (pointer.down ? " (pressed)" : "");
    return s;
}
} // namespace scenario
