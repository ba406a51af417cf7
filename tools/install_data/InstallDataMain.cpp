// tp_install_data: writes the per-model resource folders of the install tree from the hand-written
// descriptions in install/data.
//
//   tp_install_data <description folder> <resources folder>
//
// For every model folder (R4Ko, R6, L6, R9, R6Q) it writes Module.xml, one "<TypeName>.yrc" archive
// per effect type holding its "EfxType.xml", and, where the model has them, the firmware limits,
// the chart table and the conversion tables. The output is a pure function of the descriptions;
// files whose bytes would not change are left alone, so a rebuild touches nothing. Nothing is
// written when any description is faulty.

#include "tools/install_data/EfxLayoutBuilder.h"
#include "tools/install_data/InstallDescription.h"

#include "base/ArchiveWriter.h"
#include "base/YXMLDocument.h"
#include "base/WholeFileWriter.h"

#include <juce_core/juce_core.h>

#include <iostream>
#include <map>
#include <set>

namespace T913::InstallData
{
namespace
{
/** One output file: its path below the resources folder and its bytes. */
struct Output
{
    // Relative, with forward slashes, always starting with a family's folder. writeOutputs
    // resolves it below the resources folder and creates that folder when needed.
    juce::String path;
    juce::MemoryBlock bytes;
};

// The byte count is that of the UTF-8 text without its terminating zero, so files end with the XML
// itself. writeOutputs compares these exact bytes with the file on disk, so a change in how the
// text is formatted makes every XML file built here count as changed.
juce::MemoryBlock xmlBytes (const juce::XmlElement& root)
{
    const auto text = root.toString();
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// Searches the first unit's list only and passes over hidden types, so a conversion never lands on
// a type the user cannot choose. The pointer refers into f and lasts only as long as that list
// stays unchanged; null means no such visible type.
const TypeDesc* findVisible (const FamilyDesc& f, const juce::String& name)
{
    for (auto& t : f.units.front().types)
        if (! t.hidden && t.name == name)
            return &t;
    return nullptr;
}

// Gives -1 when the first unit has no THRU type. For the kinds r9 and r6v2, checkFamily has
// already insisted on exactly one.
int thruNumber (const FamilyDesc& f)
{
    for (auto& t : f.units.front().types)
        if (t.thru)
            return t.effectNumber;
    return -1;
}

// Hidden types count here too, so a conversion table also covers their numbers. An empty list
// gives -1, which leaves the loop in conversionXml without a pass.
int maxNumber (const FamilyDesc& f)
{
    int m = -1;
    for (auto& t : f.units.front().types)
        m = std::max (m, t.effectNumber);
    return m;
}

const FamilyDesc* familyOf (const std::vector<FamilyDesc>& all, const char* folder)
{
    for (auto& f : all)
        if (f.folder == folder)
            return &f;
    return nullptr;
}

/** The catalogue rules that the readers and the chains rely on. */
juce::Result checkFamily (const FamilyDesc& f)
{
    const auto where = f.folder + ": ";
    // Kinds without a branch of their own get the smallest limit, five units. A new kind needs its
    // own number here if it has more.
    const size_t maxUnits = f.kind == "r4" ? 11 : f.kind == "r9" ? 12 : f.kind == "r6v2" ? 8 : 5;
    if (f.units.size() > maxUnits)
        return juce::Result::fail (where + "more units than the family's modules");
    // The R4 branch ends here, so effect numbers, defaults, THRU types and coefficients go
    // unchecked for it. That fits the rest of the code: moduleXml writes no effect numbers for an
    // R4 family and generate makes no firmware or chart file for it.
    if (f.isR4())
    {
        if (f.units.front().tag != "COMP")
            return juce::Result::fail (where + "the first unit must be COMP");
        return juce::Result::ok();
    }
    if (f.units.front().tag != "UNIT1")
        return juce::Result::fail (where + "the first unit must be UNIT1");

    // Only the first unit's list is checked, because the firmware limits, the chart table and the
    // conversions are all taken from that list.
    const auto& first = f.units.front().types;
    int defaults = 0, thrus = 0, pedalDefaults = 0;
    bool hiddenSeen = false;
    std::set<int> numbers;
    for (auto& t : first)
    {
        if (t.effectNumber < 0)
            return juce::Result::fail (where + t.name + " has no effect number");
        if (t.hidden)
            hiddenSeen = true;
        else if (hiddenSeen)
            return juce::Result::fail (where + t.name + ": visible types come before hidden ones");
        // A hidden type never enters the set, so it may share its number with a visible one. Two
        // visible types may not: conversionXml looks a type up by number and stops at the first
        // visible match.
        if (! t.hidden && ! numbers.insert (t.effectNumber).second)
            return juce::Result::fail (where + t.name + ": effect number " + juce::String (t.effectNumber) + " given twice");
        defaults += t.isDefault ? 1 : 0;
        thrus += t.thru ? 1 : 0;
        pedalDefaults += t.pedalDefault ? 1 : 0;
        if (t.pedalType && f.kind != "r9")
            return juce::Result::fail (where + t.name + ": only the R9 has pedal types");
        if (t.pedalType && ! t.name.contains ("R9_CUSTOM"))
            return juce::Result::fail (where + t.name + ": pedal type names contain R9_CUSTOM");
    }
    // A firmware's limit is its highest effect number, so every type that came later has to be
    // numbered above every type that an older firmware plays.
    for (auto& older : first)
        for (auto& newer : first)
            if (! older.hidden && ! newer.hidden && f.firstVersionOf (older) < f.firstVersionOf (newer)
                && older.effectNumber >= newer.effectNumber)
                return juce::Result::fail (where + newer.name + " came with a later firmware than "
                                           + older.name + " and needs a higher effect number");

    // The same two kinds need a THRU type and the five coefficients. For r9 the tallies must be
    // one default, one THRU and one pedal default; for r6v2 one, one and none; for the others one
    // default and nothing else.
    const bool wantsThru = f.kind == "r9" || f.kind == "r6v2";
    if (defaults != 1 || thrus != (wantsThru ? 1 : 0) || pedalDefaults != (f.kind == "r9" ? 1 : 0))
        return juce::Result::fail (where + "needs exactly one default type"
                                   + juce::String (wantsThru ? ", one THRU type" : "")
                                   + juce::String (f.kind == "r9" ? " and one pedal default" : ""));
    if ((int) f.coefficients.size() != (wantsThru ? 5 : 0))
        return juce::Result::fail (where + (wantsThru ? "needs five chart coefficients" : "takes no chart coefficients"));
    return juce::Result::ok();
}

juce::MemoryBlock moduleXml (const FamilyDesc& f)
{
    juce::XmlElement root ("Module");
    for (size_t u = 0; u < f.units.size(); ++u)
    {
        auto* unit = root.createNewChildElement (f.units[u].tag);
        for (auto& t : f.units[u].types)
        {
            auto* e = YXMLDocument::addTextChild (unit, "Type", t.name);
            e->setAttribute ("name", t.displayName);
            if (f.isR4())
            {
                if (t.modeling)
                    e->setAttribute ("modeling", 1);
                // Index 5 is the sixth unit of the family, so the attribute depends on the order
                // of the units in the description. On any other unit the value is dropped without
                // a message.
                if (u == 5 && t.translucent.isNotEmpty())
                    e->setAttribute ("translucent", t.translucent);
                continue;
            }
            // checkFamily demands a number only of the first unit's types. Types of later units
            // may still hold the -1 of a missing attribute, and for those nothing is written.
            if (t.effectNumber >= 0)
                e->setAttribute ("EfxNoOnMachine", t.effectNumber);
            if (t.thru)          e->setAttribute ("IsTHRU", 1);
            if (t.hidden)        e->setAttribute ("NotVisibleToTypeChg", 1);
            if (t.isDefault)     e->setAttribute ("IsDefaultEfx", 1);
            if (t.pedalDefault)  e->setAttribute ("IsDefaultYPedalEfx", 1);
            if (t.pedalType)     e->setAttribute ("IsYPedalEfx", 1);
        }
    }
    return xmlBytes (root);
}

juce::MemoryBlock firmwareXml (const FamilyDesc& f)
{
    juce::XmlElement root ("MaxTypeNoPerVersion");
    // readFamily guarantees ascending versions and, outside R4, at least one of them, so the last
    // entry exists and is the newest. generate calls this for non-R4 families only.
    const int last = versionNumber (f.firmware[f.firmware.size() - 1]);
    for (auto& version : f.firmware)
    {
        // A firmware plays every type that came with it or before; hidden types count from the
        // newest version on unless the description dates them.
        int limit = -1;
        for (auto& t : f.units.front().types)
        {
            // With versions 1.00 and 1.10, take visible type 40 without a date, visible type 45
            // dated 1.10 and hidden type 50 without a date. Type 40 counts from 100, the other two
            // from 110, so the limits come out as 40 for 1.00 and 50 for 1.10.
            const int since = t.hidden && t.firmware.isEmpty() ? last : f.firstVersionOf (t);
            if (since <= versionNumber (version))
                limit = std::max (limit, t.effectNumber);
        }
        YXMLDocument::addTextChild (&root, "Info", juce::String (limit))->setAttribute ("version", version);
    }
    return xmlBytes (root);
}

juce::MemoryBlock chartXml (const FamilyDesc& f)
{
    juce::XmlElement root ("RadarchartTable");
    // Hidden types get a row as well, in list order. Each row has five values, because readType
    // refuses a type with another count wherever the family has a chart.
    for (auto& t : f.units.front().types)
    {
        auto* row = root.createNewChildElement ("Module");
        row->setAttribute ("type", t.name);
        for (auto v : t.chart)
            YXMLDocument::addTextChild (row, "Prm", juce::String (v));
    }
    if (! f.coefficients.empty())
    {
        auto* c = root.createNewChildElement ("Coefficient");
        for (auto v : f.coefficients)
            YXMLDocument::addTextChild (c, "Value", juce::String (v));
    }
    return xmlBytes (root);
}

/** Element n holds the target's effect number for source effect number n. A source type converts
    to the type its description names, else to the target type with the same name after the
    model prefix, else to the target's THRU; numbers no source type has go to THRU too. */
juce::Result conversionXml (const FamilyDesc& source, const FamilyDesc& target,
                            juce::String TypeDesc::*explicitTarget, juce::MemoryBlock& out)
{
    juce::XmlElement root ("ConvertTable");
    root.setAttribute ("from", source.folder);
    root.setAttribute ("to", target.folder);
    const int thru = thruNumber (target);
    // The position of an element is its meaning, so gaps must be filled. Source numbers 0, 1 and 3
    // give four elements, and the third, for the unused number 2, holds the target's THRU.
    for (int n = 0; n <= maxNumber (source); ++n)
    {
        int value = thru;
        for (auto& t : source.units.front().types)
        {
            if (t.hidden || t.effectNumber != n)
                continue;
            const auto& named = t.*explicitTarget;
            // With source prefix "A_" and target prefix "B_", a type "A_CHORUS" without an
            // explicit target is looked up as "B_CHORUS". The explicit name is used as it stands,
            // with no prefix added.
            const auto* to = findVisible (target, named.isNotEmpty() ? named
                                                  : target.prefix + t.name.fromFirstOccurrenceOf (source.prefix, false, false));
            // Only a name written in the description is an error when it is not found. A derived
            // name without a counterpart keeps the THRU value set above.
            if (to == nullptr && named.isNotEmpty())
                return juce::Result::fail (source.folder + " " + t.name + ": no " + target.folder + " type " + named);
            if (to != nullptr)
                value = to->effectNumber;
            break;
        }
        YXMLDocument::addTextChild (&root, "Element", juce::String (value));
    }
    out = xmlBytes (root);
    return juce::Result::ok();
}

juce::Result collectLayouts (const FamilyDesc& f, std::vector<Output>& outputs, std::set<juce::String>& images)
{
    // Layout text by type name, for this family alone. Several units usually offer the same types,
    // and each name may produce only one archive.
    std::map<juce::String, juce::String> texts;
    auto addType = [&] (const TypeDesc& t, UnitRole role) -> juce::Result
    {
        // The role is part of the layout: an effect unit gets a switch and a lit LED, other roles
        // only an LED that starts off. One type name used under an effect role and another role
        // therefore gives two texts and fails below. Image names are gathered even when the layout
        // turns out to be a repeat.
        const auto text = buildLayout (t, role, images)->toString();
        // try_emplace leaves an existing entry untouched, so the comparison below is against the
        // text of the first unit that offered the type.
        auto [it, added] = texts.try_emplace (t.name, text);
        if (! added && it->second != text)
            return juce::Result::fail (f.folder + ": type " + t.name + " is described twice, differently");
        if (added)
        {
            ArchiveWriter archive;
            juce::MemoryBlock layout (text.toRawUTF8(), text.getNumBytesAsUTF8());
            auto r = archive.addMember ("EfxType.xml", layout);
            juce::MemoryBlock bytes;
            if (r.wasOk())
                r = archive.toMemoryBlock (bytes);
            if (r.failed())
                return r;
            outputs.push_back ({ f.folder + "/" + t.name + ".yrc", std::move (bytes) });
        }
        return juce::Result::ok();
    };
    for (auto& u : f.units)
        for (auto& t : u.types)
            if (auto r = addType (t, u.role); r.failed())
                return r;
    // These types belong to no unit and so have no role of their own; they are laid out as
    // effects.
    for (auto& t : f.extraLayouts)
        if (auto r = addType (t, UnitRole::effect); r.failed())
            return r;
    return juce::Result::ok();
}

juce::Result generate (const std::vector<FamilyDesc>& families, std::vector<Output>& outputs, std::set<juce::String>& images)
{
    for (auto& f : families)
    {
        // Must come first for each family, since the builders below rely on its rules, such as
        // unique visible numbers.
        if (auto r = checkFamily (f); r.failed())
            return r;
        outputs.push_back ({ f.folder + "/Module.xml", moduleXml (f) });
        if (! f.isR4())
        {
            outputs.push_back ({ f.folder + "/MaxTypeNoPerVersion.xml", firmwareXml (f) });
            outputs.push_back ({ f.folder + "/RadarchartTable.xml", chartXml (f) });
        }
        if (auto r = collectLayouts (f, outputs, images); r.failed())
            return r;
    }

    const auto* r6 = familyOf (families, "R6");
    const auto* r9 = familyOf (families, "R9");
    const auto* r6q = familyOf (families, "R6Q");
    // named selects which field of the source type holds the explicit target, so one function
    // serves all three conversions.
    struct Conversion { const FamilyDesc* source; const FamilyDesc* target; juce::String TypeDesc::*named; const char* file; };
    // Runs after the loop because a conversion reads two families, and both have to be checked by
    // then. Each table is stored in the folder of its target.
    for (auto& c : { Conversion { r6, r9, &TypeDesc::toR9, "R6ToR9ConvertTable.xml" },
                     Conversion { r6q, r9, &TypeDesc::toR9, "R6v2ToR9ConvertTable.xml" },
                     Conversion { r6, r6q, &TypeDesc::toR6Q, "R6ToR6v2ConvertTable.xml" } })
    {
        juce::MemoryBlock bytes;
        if (auto r = conversionXml (*c.source, *c.target, c.named, bytes); r.failed())
            return r;
        outputs.push_back ({ c.target->folder + "/" + c.file, std::move (bytes) });
    }
    return juce::Result::ok();
}

juce::Result writeOutputs (const juce::File& resources, const std::vector<Output>& outputs, int& written)
{
    written = 0;
    for (auto& o : outputs)
    {
        const auto file = resources.getChildFile (o.path);
        juce::MemoryBlock existing;
        // Only a readable file with identical bytes is skipped; a file that cannot be read is
        // written again.
        if (file.existsAsFile() && file.loadFileAsData (existing) && existing == o.bytes)
            continue;
        if (! file.getParentDirectory().createDirectory())
            return juce::Result::fail ("cannot create " + file.getParentDirectory().getFullPathName());
        // This written is the result of the write and hides the counter of the same name, but only
        // inside the if statement. The increment below reaches the counter again.
        if (auto written = writeFileWhole (file, o.bytes.getData(), o.bytes.getSize()); written.failed())
            return written;
        ++written;
    }
    return juce::Result::ok();
}
} // namespace
} // namespace T913::InstallData

int main (int argc, char** argv)
{
    using namespace T913::InstallData;
    if (argc != 3)
    {
        std::cerr << "usage: tp_install_data <description folder> <resources folder>\n";
        return 2;
    }
    // Relative arguments are taken from the working directory, while an absolute path passed to
    // getChildFile is used as it is.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto descriptions = cwd.getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto resources = cwd.getChildFile (juce::String::fromUTF8 (argv[2]));

    std::vector<FamilyDesc> families;
    std::vector<Output> outputs;
    std::set<juce::String> images;
    // Each stage runs only if the one before succeeded. All outputs are complete in memory before
    // writeOutputs starts, so a faulty description cannot leave half a set of files; a disk error
    // during writing still can. The exit code is 1 for any such failure and 2 for wrong arguments.
    auto result = readDescriptions (descriptions, families);
    if (result.wasOk())
        result = generate (families, outputs, images);
    int written = 0;
    if (result.wasOk())
        result = writeOutputs (resources, outputs, written);
    if (result.failed())
    {
        std::cerr << "tp_install_data: " << result.getErrorMessage() << "\n";
        return 1;
    }
    std::cout << "tp_install_data: " << outputs.size() << " files (" << written << " changed), "
              << images.size() << " skin image names\n";
    return 0;
}
