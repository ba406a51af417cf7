/*
 * Reads the hand-written XML descriptions into FamilyDesc values and rejects faulty ones with a
 * message naming the file. readDescriptions first loads Params.xml into a SharedData of value
 * tables and parameter sets, then passes it to readFamily for each family file. There readType
 * gathers a type's parameters by laying its sets and then its own entries over one another, and
 * makeParam turns each merged element into a checked ParamDesc. The first fault ends the reading,
 * and each level adds its name to the message on the way up.
 */
#include "tools/install_data/InstallDescription.h"

#include "base/ModelFamily.h"
#include "base/TextHelpers.h"
#include "base/YXMLDocument.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace T913::InstallData
{
namespace
{
/** Each family's description, named for the resource folder of its first model, in the
    registry's order. */
juce::StringArray familyFiles()
{
    // A family for which modelRowOf finds no row is left out. The order of this list becomes the
    // order of the families and so of the generated files.
    juce::StringArray files;
    for (const auto& family : kModelFamilies)
        if (auto* row = modelRowOf (family.members))
            files.add (juce::String (row->resourceFolder) + ".xml");
    return files;
}

/** The families' layout keys, as a description's kind names them. */
const juce::StringArray& familyKinds()
{
    // The included list expands to one quoted key per family through the macro above it, so a
    // family added there is accepted as a kind without a change here.
    static const juce::StringArray kinds {
       #define TP_MODEL_FAMILY(Name, key) #key,
       #include "base/ModelFamilies.def"
    };
    return kinds;
}

juce::Result fail (const juce::File& file, const juce::String& what)
{
    return juce::Result::fail (file.getFileName() + ": " + what);
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, juce::String& error)
{
    // error is set only when null is returned, so callers test the pointer and not the text.
    if (! file.existsAsFile())
    {
        error = "missing";
        return nullptr;
    }
    juce::XmlDocument doc (file);
    auto root = doc.getDocumentElement();
    if (root == nullptr)
        error = "does not parse: " + doc.getLastParseError();
    return root;
}

bool flag (const juce::XmlElement& e, const char* name)
{
    return parseLeadingInt (e.getStringAttribute (name)) == 1;
}

juce::StringArray words (const juce::String& text)
{
    // Only blanks separate words. Doubled blanks leave empty tokens, which are removed, so an
    // empty text gives an empty list and loops over it do nothing.
    juce::StringArray list;
    list.addTokens (text, " ", {});
    list.removeEmptyStrings();
    return list;
}

/** Value tables of Params.xml: a list of pieces, each a single text or a numeric range. */
juce::Result readTable (const juce::XmlElement& table, juce::StringArray& out)
{
    for (auto* piece : table.getChildIterator())
    {
        if (YXMLDocument::tagMatches (*piece, "V"))
        {
            out.add (piece->getAllSubText());
            continue;
        }
        if (! YXMLDocument::tagMatches (*piece, "Range"))
            return juce::Result::fail ("table " + table.getStringAttribute ("id") + ": unknown piece " + piece->getTagName());

        const int decimals = piece->getIntAttribute ("decimals", 0);
        const double from = piece->getDoubleAttribute ("from");
        const double to = piece->getDoubleAttribute ("to");
        const double step = piece->getDoubleAttribute ("step", 1.0);
        // A step of zero would divide by zero below, and a negative one would count the wrong way.
        // Equal ends are allowed and give a single entry.
        if (step <= 0.0 || to < from)
            return juce::Result::fail ("table " + table.getStringAttribute ("id") + ": bad range");
        // Rounding to the nearest whole number keeps the last entry when the division falls just
        // short of it. From 10 to 50 with step 10 this is 4 + 1 = 5 entries; with suffix " ms"
        // they read "10 ms" to "50 ms".
        const int count = (int) std::lround ((to - from) / step) + 1;
        const auto suffix = piece->getStringAttribute ("suffix");
        for (int i = 0; i < count; ++i)
        {
            // Computed from the start each time instead of adding up steps, so rounding errors do
            // not grow along the table.
            const double v = from + step * i;
            out.add ((decimals > 0 ? juce::String (v, decimals) : juce::String ((int) std::lround (v))) + suffix);
        }
    }
    return juce::Result::ok();
}

struct SharedData
{
    std::map<juce::String, juce::StringArray> tables;
    // Points into the tree that root owns, so root has to stay alive and unchanged while sets are
    // looked up.
    std::map<juce::String, const juce::XmlElement*> sets;
    std::unique_ptr<juce::XmlElement> root;
};

/** Lays the <P> children of a set or a type over the parameters gathered so far: a parameter
    number seen before takes the new attributes over its old ones. */
void mergeParams (const juce::XmlElement& owner, std::map<int, juce::XmlElement>& params)
{
    for (auto* p : owner.getChildWithTagNameIterator ("P"))
    {
        // A missing n is filed under -1, which makeParam later rejects. Attributes are replaced
        // one by one: a set giving number 3 max="100" and a type giving it init="50" yield an
        // element with both. An inherited attribute can be given a new value here but not taken
        // away.
        auto& merged = params.try_emplace (p->getIntAttribute ("n", -1), "P").first->second;
        for (int i = 0; i < p->getNumAttributes(); ++i)
            merged.setAttribute (p->getAttributeName (i), p->getAttributeValue (i));
    }
}

/** The parameter elements of a set, its bases first, merged by parameter number. */
juce::Result collectSetParams (const SharedData& shared, const juce::String& id,
                               std::map<int, juce::XmlElement>& params, juce::String& category,
                               juce::String& chart, int depth)
{
    auto found = shared.sets.find (id);
    if (found == shared.sets.end())
        return juce::Result::fail ("no parameter set " + id);
    // The depth starts at 0 for a set named by a type, so a chain of nine sets passes and a tenth
    // is refused. Without this limit, two sets naming each other as base would recurse until the
    // stack ran out.
    if (depth > 8)
        return juce::Result::fail ("parameter set " + id + ": bases form a loop");

    const auto& set = *found->second;
    // Bases go first and in the order written, so a later base overrides an earlier one and the
    // set's own values override them all.
    for (auto& base : words (set.getStringAttribute ("base")))
    {
        auto r = collectSetParams (shared, base, params, category, chart, depth + 1);
        if (r.failed())
            return r;
    }
    // Tested for presence, so a set that says nothing keeps what its bases, or sets read before
    // it, have given.
    if (set.hasAttribute ("cat"))
        category = set.getStringAttribute ("cat");
    if (set.hasAttribute ("chart"))
        chart = set.getStringAttribute ("chart");
    mergeParams (set, params);
    return juce::Result::ok();
}

juce::Result makeParam (const SharedData& shared, const juce::XmlElement& p, ParamDesc& out)
{
    out.number = p.getIntAttribute ("n", -1);
    if (! juce::isPositiveAndBelow (out.number, 16))
        return juce::Result::fail ("parameter number " + p.getStringAttribute ("n") + " outside 0..15");
    out.name = p.getStringAttribute ("name");
    out.unit = p.getStringAttribute ("unit");
    out.dspMax = p.getIntAttribute ("max", 1);
    out.init = p.getIntAttribute ("init", 0);
    out.offset = p.getIntAttribute ("offset", 0);
    out.interval = p.getIntAttribute ("interval", 0);
    // Without a ctrl attribute the range decides: max 1, which is also the value when max is
    // absent, gives a toggle and anything larger a knob.
    out.control = p.getStringAttribute ("ctrl", out.dspMax == 1 ? "toggle" : "knob");
    out.rtm = flag (p, "rtm");
    out.footSwitch = flag (p, "fs");
    out.tapKey = flag (p, "tap");
    out.timeKey = flag (p, "time");
    out.display = flag (p, "display");
    out.leds = flag (p, "leds");
    out.second = p.getIntAttribute ("prm2", -1);
    out.delta = p.getIntAttribute ("delta", 1);
    out.imageOffset = p.getIntAttribute ("imgOffset", 0);

    const auto table = p.getStringAttribute ("table");
    // A leading @ names a shared table from Params.xml, which is copied. Any other text is the
    // table itself, its entries separated by bars.
    if (table.startsWithChar ('@'))
    {
        auto found = shared.tables.find (table.substring (1));
        if (found == shared.tables.end())
            return juce::Result::fail ("no table " + table);
        out.table = found->second;
    }
    else if (table.isNotEmpty())
    {
        out.table.addTokens (table, "|", {});
    }
    if (p.hasAttribute ("images"))
        out.imageTable.addTokens (p.getStringAttribute ("images"), "|", {});

    if (! juce::StringArray { "knob", "toggle", "slider", "ledslider", "imgkey", "inc" }.contains (out.control))
        return juce::Result::fail ("parameter " + out.name + ": unknown control " + out.control);
    // A LED slider carries two parameters, and the second has to be a valid parameter number just
    // like the first.
    if (out.control == "ledslider" && ! juce::isPositiveAndBelow (out.second, 16))
        return juce::Result::fail ("parameter " + out.name + ": a LED slider needs prm2");
    if (out.dspMax < 1)
        return juce::Result::fail ("parameter " + out.name + ": max must be 1 or more");
    if (out.init < 0 || out.init > out.dspMax)
        return juce::Result::fail ("parameter " + out.name + ": init outside 0..max");
    // Display values run from 0 to max inclusive, so max 10 needs 11 entries. A parameter without
    // a table is not held to this.
    if (! out.table.isEmpty() && out.table.size() != out.dspMax + 1)
        return juce::Result::fail ("parameter " + out.name + ": table needs max + 1 = "
                                   + juce::String (out.dspMax + 1) + " entries, has " + juce::String (out.table.size()));
    return juce::Result::ok();
}

juce::Result readType (const SharedData& shared, const FamilyDesc& family, const juce::XmlElement& t, TypeDesc& out)
{
    out.name = t.getStringAttribute ("name");
    // The name becomes the file name of the type's archive, so only characters that are plain in a
    // path are allowed.
    if (out.name.isEmpty() || ! out.name.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-"))
        return juce::Result::fail ("bad type name \"" + out.name + "\"");
    out.displayName = t.getStringAttribute ("show", out.name);
    out.effectNumber = t.getIntAttribute ("no", -1);
    out.firmware = t.getStringAttribute ("fw");
    out.hidden = flag (t, "hidden");
    out.thru = flag (t, "thru");
    out.isDefault = flag (t, "default");
    out.pedalDefault = flag (t, "pedalDefault");
    out.pedalType = flag (t, "pedal");
    out.modeling = flag (t, "modeling");
    out.translucent = t.getStringAttribute ("translucent");
    out.toR9 = t.getStringAttribute ("r9");
    out.toR6Q = t.getStringAttribute ("r6q");

    // Keyed by parameter number, so the parameters come out in ascending order however the sets
    // list them. The layout builder follows that order when it numbers the controls.
    std::map<int, juce::XmlElement> params;
    juce::String chart;
    for (auto& set : words (t.getStringAttribute ("set")))
    {
        auto r = collectSetParams (shared, set, params, out.category, chart, 0);
        if (r.failed())
            return juce::Result::fail (out.name + ": " + r.getErrorMessage());
    }
    // Comes after all sets so that the type's own entries have the last word, and before the loop
    // below so that they can also mark an inherited parameter with drop.
    mergeParams (t, params);
    // The value gathered from the sets serves as the default, so the type's own cat wins only when
    // it is given. chart is handled the same way.
    out.category = t.getStringAttribute ("cat", out.category);
    if (out.category.isEmpty())
        return juce::Result::fail (out.name + ": no category (give a set or cat)");
    chart = t.getStringAttribute ("chart", chart);

    for (auto& [n, p] : params)
    {
        // A dropped parameter is skipped before makeParam sees it, so its other attributes need
        // not be valid. A later layer can bring it back with drop="0".
        if (flag (p, "drop"))
            continue;
        ParamDesc param;
        auto r = makeParam (shared, p, param);
        if (r.failed())
            return juce::Result::fail (out.name + ": " + r.getErrorMessage());
        out.params.push_back (param);
    }

    if (family.hasChart())
    {
        for (auto& w : words (chart))
            out.chart.push_back (w.getIntValue());
        if (out.chart.size() != 5)
            return juce::Result::fail (out.name + ": chart needs five values");
    }
    // Compared as text, so a type must spell the version exactly as the family's list does; "1.1"
    // does not match "1.10".
    if (out.firmware.isNotEmpty() && ! family.firmware.contains (out.firmware))
        return juce::Result::fail (out.name + ": firmware " + out.firmware + " is not one of the family's versions");
    return juce::Result::ok();
}

UnitRole roleOf (const juce::String& text)
{
    if (text == "fs")      return UnitRole::footSwitch;
    if (text == "pedal")   return UnitRole::pedal;
    if (text == "hidden")  return UnitRole::hidden;
    // An absent role and any unknown word both mean an effect unit.
    return UnitRole::effect;
}

juce::Result readFamily (const SharedData& shared, const juce::File& file, FamilyDesc& family)
{
    juce::String error;
    auto root = parseFile (file, error);
    if (root == nullptr)
        return fail (file, error);
    if (! YXMLDocument::tagMatches (*root, "Family"))
        return fail (file, "root must be Family");

    // These attributes have to be read before any type, because readType asks the family for its
    // firmware list and whether it has a chart.
    family.folder = root->getStringAttribute ("folder");
    family.kind = root->getStringAttribute ("kind");
    family.prefix = root->getStringAttribute ("prefix");
    family.firmware = words (root->getStringAttribute ("firmware"));
    for (auto& c : words (root->getStringAttribute ("coefficients")))
        family.coefficients.push_back (c.getFloatValue());
    // The folder is where the output goes, so a description copied under a new name without
    // changing it would otherwise write into another family's folder.
    if (family.folder + ".xml" != file.getFileName())
        return fail (file, "folder attribute must match the file name");
    if (! familyKinds().contains (family.kind))
        return fail (file, "unknown kind " + family.kind);
    // Others rely on this order: firstVersionOf takes entry 0 as the oldest and firmwareXml takes
    // the last as the newest. Equal versions are refused too.
    for (int i = 1; i < family.firmware.size(); ++i)
        if (versionNumber (family.firmware[i - 1]) >= versionNumber (family.firmware[i]))
            return fail (file, "firmware versions must ascend");
    // firstVersionOf falls back on entry 0 for a type without a date, so a numbered family needs
    // one.
    if (! family.isR4() && family.firmware.isEmpty())
        return fail (file, "needs firmware versions");

    for (auto* unit : root->getChildIterator())
    {
        const bool layoutsOnly = YXMLDocument::tagMatches (*unit, "Layouts");
        if (! layoutsOnly && ! YXMLDocument::tagMatches (*unit, "Unit"))
            return fail (file, "unknown element " + unit->getTagName());

        std::vector<TypeDesc> types;
        for (auto* t : unit->getChildWithTagNameIterator ("T"))
        {
            TypeDesc type;
            auto r = readType (shared, family, *t, type);
            if (r.failed())
                return fail (file, r.getErrorMessage());
            types.push_back (std::move (type));
        }
        if (layoutsOnly)
        {
            // These types get a layout archive but belong to no unit, so they do not appear in
            // Module.xml or in the checks on the first unit.
            family.extraLayouts.insert (family.extraLayouts.end(), types.begin(), types.end());
            continue;
        }
        // One element may stand for several units with one type list (the R6-family effect
        // units all offer the same types).
        for (auto& tag : words (unit->getStringAttribute ("tags")))
        {
            UnitDesc u;
            u.tag = tag;
            u.role = roleOf (unit->getStringAttribute ("role"));
            // Copied, not moved, since the next tag needs the same list again.
            u.types = types;
            family.units.push_back (std::move (u));
        }
    }
    // The generator takes the first unit of every family without asking, so an empty list must not
    // get past this point.
    if (family.units.empty())
        return fail (file, "has no units");
    return juce::Result::ok();
}
} // namespace

int versionNumber (const juce::String& text)
{
    juce::StringArray pieces;
    splitString ('.', text, pieces);
    // "1.20" becomes 120 and "1.2" becomes 102, so the second number is compared as a whole number
    // and not as a decimal. It has to stay below 100 for the order to hold: "1.100" would equal
    // "2.0". A text without a dot counts as minor 0.
    return parseLeadingInt (pieces[0]) * 100 + (pieces.size() > 1 ? parseLeadingInt (pieces[1]) : 0);
}

int FamilyDesc::firstVersionOf (const TypeDesc& t) const
{
    const auto& text = t.firmware.isNotEmpty() ? t.firmware : firmware[0];
    return versionNumber (text);
}

juce::Result readDescriptions (const juce::File& folder, std::vector<FamilyDesc>& families)
{
    SharedData shared;
    const auto paramsFile = folder.getChildFile ("Params.xml");
    juce::String error;
    shared.root = parseFile (paramsFile, error);
    if (shared.root == nullptr)
        return fail (paramsFile, error);

    // All tables and sets are registered before any family is read. A set may therefore name a
    // base that stands further down, as bases are only looked up when a type uses them.
    for (auto* e : shared.root->getChildIterator())
    {
        const auto id = e->getStringAttribute ("id");
        if (YXMLDocument::tagMatches (*e, "Table"))
        {
            juce::StringArray entries;
            auto r = readTable (*e, entries);
            if (r.failed())
                return fail (paramsFile, r.getErrorMessage());
            shared.tables[id] = entries;
        }
        else if (YXMLDocument::tagMatches (*e, "Set"))
        {
            if (shared.sets.count (id) != 0)
                return fail (paramsFile, "set " + id + " given twice");
            shared.sets[id] = e;
        }
        else
        {
            return fail (paramsFile, "unknown element " + e->getTagName());
        }
    }

    // Emptied only after Params.xml has been read, so a fault there leaves the caller's list as it
    // was. A fault in a family file leaves the families read before it.
    families.clear();
    for (auto& name : familyFiles())
    {
        FamilyDesc family;
        auto r = readFamily (shared, folder.getChildFile (name), family);
        if (r.failed())
            return r;
        families.push_back (std::move (family));
    }
    return juce::Result::ok();
}
} // namespace T913::InstallData
