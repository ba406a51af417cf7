/*
 * Turns the effect-type layouts of each model folder into a list of images to draw. makePlan()
 * runs collect() on the layouts of one folder, and collect() files what the controls, image tables
 * and backgrounds ask for under a key of folder and name. Requests for the same key are merged, so
 * nothing is planned before the whole folder has been read. Then the requests are expanded into
 * numbered frames with a target archive, and agree() boils the backgrounds down to what their
 * layouts share. Conflicts end up as warnings and do not stop the plan.
 */
#include "tools/skins/SkinPlan.h"

#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "base/YXMLDocument.h"
#include "typelib/TypeLib.h"
#include "platform/FileSystem.h"
#include "imagecache/SkinImage.h"

#include <algorithm>
#include <map>

namespace T913::Skins
{
namespace
{
// Matched with its case, so "common:X" counts as a name in the type's own folder.
constexpr const char* commonPrefix = "Common:";
constexpr int knobFrames = 49;
constexpr int valueImageWidth = 48, valueImageHeight = 24;
// An upper limit rather than a fixed height: a control lower than this keeps its own height.
constexpr int fallbackThumbHeight = 14;

/** Where an image name leads: the common folder ("" here) or the type's own folder. */
using ImageKey = std::pair<juce::String, juce::String>;

// "Common:KnobL" gives { "", "KnobL" } for any type, while "KnobL" in type R6_Echo gives {
// "R6_Echo", "KnobL" }. The empty first half is what merge() and makePlan() test to recognise a
// common image.
ImageKey locate (const juce::String& name, const juce::String& typeName)
{
    if (name.startsWith (commonPrefix))
        return { {}, name.substring (juce::String (commonPrefix).length()) };
    return { typeName, name };
}

/** One image as the layouts ask for it, merged over every control that names it. */
struct Request
{
    // Look, word, LED, accent and label stay those of the first control that names the image;
    // sizes and frame count grow in merge().
    ImageDesign::Look look = ImageDesign::Look::knob;
    juce::String word;
    int width = 0, height = 0;
    int frames = 0;                        // 0: the name alone (a slider's thumb, a picture)
    bool hasLed = false;
    juce::Colour accent;
    juce::String label;
    // An empty list is kept on purpose: it tells stepText() that this control has no usable value
    // texts.
    std::vector<juce::StringArray> frameTexts;   // step displays: one list per control
    // Holds type names. The first entry is the one the warnings quote, so a request needs one
    // before it goes to merge().
    juce::StringArray users;
};

/** A background as one layout would have it. */
struct BackgroundUse
{
    juce::String type, title, category;
    BackgroundDesign design;
};

// Made afresh for each model folder, so equal names in two folders never merge. The maps are
// sorted by key, which keeps the order of the plan the same from run to run.
struct FolderRequests
{
    std::map<ImageKey, Request> images;
    std::map<ImageKey, std::vector<BackgroundUse>> backgrounds;
};

// The image name decides before the control word, and the first match wins: a name with both "tap"
// and "time" gives "TAP". The sign of delta is the last resort, where 0 counts as "+".
juce::String keyLabel (const juce::String& name, const CtrlSetup& s)
{
    const auto lower = name.toLowerCase();
    if (lower.contains ("tap"))                                   return "TAP";
    if (lower.contains ("time"))                                  return "TIME";
    if (lower.contains ("dec") || lower.contains ("minus"))       return "-";
    if (lower.contains ("inc") || lower.contains ("plus"))        return "+";
    if (s.type == "Tap")                                          return "TAP";
    if (s.type == "NInputKey")                                    return "TIME";
    return s.delta < 0 ? "-" : "+";
}

/** The value texts of frames 0..frames-1 of an image key whose frame is its value; empty when
    frame and value are not the same thing for this control. */
juce::StringArray stepTexts (const TypeLib& lib, const CtrlSetup& s, int frames)
{
    juce::StringArray texts;
    // Frame and value coincide only when the counts fit: maximum 4 needs exactly 5 frames. No
    // parameter or another count leaves the list empty.
    if (s.prm < 0 || frames - 1 != s.maximum)
        return texts;
    for (int k = 0; k < frames; ++k)
    {
        juce::String t;
        // One missing text discards the whole list, so a display never mixes value texts with
        // plain positions.
        if (! lib.getParamValueText (s.prm, k, t, false) || t.isEmpty())
            return {};
        texts.add (t);
    }
    return texts;
}

// Fills r from one control. On false, r already holds word, size and user but no look of its own,
// so the caller must drop it.
bool requestFor (const TypeLib& lib, const CtrlSetup& s, const juce::String& name, Request& r)
{
    using Look = ImageDesign::Look;
    // A "Max" of 1 or more replaces the kind's own frame count; the default of -1 keeps it. Kinds
    // with a fixed count do not ask here.
    const auto ownOr = [&] (int own) { return s.maxFrames >= 1 ? s.maxFrames : own; };
    r.word = s.type;
    r.width = s.width;
    r.height = s.height;
    r.users.add (lib.getName());

    if (s.type == "Knob")
    {
        r.look = Look::knob;
        r.frames = ownOr (knobFrames);
        r.accent = accentFor (name);
    }
    else if (s.type == "Led" || s.type == "LedT")
    {
        r.look = Look::led;
        // A LedT, or a Led with onIfNotMin, is just off or lit, so it gets two frames whatever
        // "Max" says.
        r.frames = (s.type == "LedT" || s.onIfNotMin) ? 2 : ownOr (2);
        r.accent = accentFor (name, s.type == "Led" ? Palette::red : Palette::green);
    }
    else if (s.type == "PushKey")
    {
        r.look = Look::footSwitch;
        r.frames = 2;
    }
    else if (s.type == "Toggle")
    {
        r.look = Look::toggle;
        r.frames = 2;
        r.accent = accentFor (name, Palette::warm);
    }
    else if (s.type == "Tap" || s.type == "IncKey" || s.type == "NInputKey")
    {
        r.look = Look::key;
        r.frames = 2;
        r.label = keyLabel (name, s);
        r.accent = accentFor (name, s.type == "Tap" ? Palette::red : Palette::warm);
    }
    else if (s.type == "ImgPrm")
    {
        r.look = Look::meter;
        r.frames = ownOr (1);
    }
    else if (s.type == "ImgKey")
    {
        r.look = Look::stepDisplay;
        r.frames = ownOr (1);
        r.accent = accentFor (name, Palette::warm);
        // Needs r.frames from above, because the texts count only if the frames match the
        // parameter's range.
        r.frameTexts.push_back (stepTexts (lib, s, r.frames));
    }
    else if (s.type == "Slider" || s.type == "LedSlider")
    {
        // The thumb alone for a slider; one thumb per state of the second parameter for a LED
        // slider (its frame number is that parameter's value).
        r.look = Look::sliderThumb;
        r.hasLed = s.type == "LedSlider";
        // With maximum2 of 3 a LED slider gets frames 00 to 03, and with 0 still frame 00. A plain
        // slider's 0 means one image without a number.
        r.frames = r.hasLed ? juce::jmax (0, s.maximum2) + 1 : 0;
        r.width = s.sliderThumbWidth > 0 ? s.sliderThumbWidth : s.width;
        // Without a thumb height of its own, a slider 100 high gets a thumb of 14 and one 10 high
        // a thumb of 10.
        r.height = s.sliderThumbHeight > 0 ? s.sliderThumbHeight : juce::jmin (s.height, fallbackThumbHeight);
    }
    else
    {
        return false;   // not a control word: the editor makes no control of it
    }
    return true;
}

// Adds a request under its key, or widens the one already there. The order of calls matters,
// because the first request settles how the image looks.
void merge (std::map<ImageKey, Request>& images, const ImageKey& key, Request r, juce::StringArray& warnings)
{
    auto found = images.find (key);
    if (found == images.end())
    {
        images.emplace (key, std::move (r));
        return;
    }
    auto& have = found->second;
    const auto where = (key.first.isEmpty() ? juce::String (commonPrefix) : key.first + "/") + key.second;
    // Compared with the merged state so far, not with each earlier control. A clash of looks hides
    // a clash of sizes, so one call adds at most one warning.
    if (have.look != r.look || have.hasLed != r.hasLed)
        warnings.add (where + ": named by a " + r.word + " in " + r.users[0] + " and by a " + have.word
                      + " in " + have.users[0] + "; drawn as the first");
    else if (have.width != r.width || have.height != r.height)
        warnings.add (where + ": " + juce::String (r.width) + "x" + juce::String (r.height) + " in " + r.users[0]
                      + " but " + juce::String (have.width) + "x" + juce::String (have.height) + " in "
                      + have.users[0] + "; drawn at the larger size");
    // Each side grows by itself: 40x40 merged with 46x36 gives 46x40.
    have.width = juce::jmax (have.width, r.width);
    have.height = juce::jmax (have.height, r.height);
    // The largest count wins, so that the control with the most frames finds its last one: 2 and 5
    // give 5.
    have.frames = juce::jmax (have.frames, r.frames);
    have.users.addArray (r.users);
    for (auto& t : r.frameTexts)
        have.frameTexts.push_back (t);
}

/** The texts of a step display: the controls' own value texts when they all agree, else the
    position 1..n. */
juce::String stepText (const Request& r, int frame)
{
    // A single control without usable texts is enough to number the positions for all: frame 0
    // shows "1".
    for (auto& texts : r.frameTexts)
        if (texts.isEmpty())
            return juce::String (frame + 1);
    // The lists are compared with the first one over their shared length, so { A, B } and { A, B,
    // C } agree.
    for (size_t i = 1; i < r.frameTexts.size(); ++i)
        for (int k = 0; k < juce::jmin (r.frameTexts[0].size(), r.frameTexts[i].size()); ++k)
            if (r.frameTexts[0][k] != r.frameTexts[i][k])
                return juce::String (frame + 1);
    // A short list may end before this frame, so the first list that reaches it supplies the text.
    // In the example above, frame 2 takes C from the second list.
    for (auto& texts : r.frameTexts)
        if (frame < texts.size())
            return texts[frame];
    return juce::String (frame + 1);
}

/** What a control adds to the background under it: scales, slider tracks and the name. */
void addDecor (const TypeLib& lib, const CtrlSetup& s, std::vector<Decor>& decor)
{
    const juce::Rectangle<int> r (s.x, s.y, s.width, s.height);
    juce::String name;
    // A sub-control never gets a name of its own, nor does a control whose parameter name can't be
    // had.
    const bool named = ! s.subCtrl && lib.getParamName (s.prm, name);

    // An ImgKey passes through without a scale or track but still gets its name below; other kinds
    // leave here with nothing added.
    if (s.type == "Knob")
        decor.push_back ({ Decor::Kind::knobScale, r, {} });
    else if (s.type == "Slider" || s.type == "LedSlider")
        decor.push_back ({ Decor::Kind::sliderTrack, r, {} });
    else if (s.type != "ImgKey")
        return;
    // Sliders stand closer together than knobs: their names get less room.
    const int spare = s.type == "Knob" || s.type == "ImgKey" ? 8 : 3;
    // A knob of 46 x 46 at (100, 50) gets its label at (92, 98), 62 wide: 8 pixels more on both
    // sides and 2 below the edge.
    if (named)
        decor.push_back ({ Decor::Kind::label, { r.getX() - spare, r.getBottom() + 2, r.getWidth() + 2 * spare, 11 }, name });
}

// A missing element gives the empty rectangle, the same value agree() uses for an area the layouts
// differ on. A missing side counts as 0.
juce::Rectangle<int> rectAt (const juce::XmlElement* total, const char* path)
{
    if (YXMLDocument::getChildByPath (total, path) == nullptr)
        return {};
    const juce::String p (path);
    return { YXMLDocument::getIntByPath (p + "/X", total, 0), YXMLDocument::getIntByPath (p + "/Y", total, 0),
             YXMLDocument::getIntByPath (p + "/Width", total, 0), YXMLDocument::getIntByPath (p + "/Height", total, 0) };
}

// Keeps document order, and agree() compares the lists in order, so the same jacks listed
// differently count as a disagreement. Without the list element the result is empty.
std::vector<juce::Point<int>> jacksAt (const juce::XmlElement* total, const char* tag)
{
    std::vector<juce::Point<int>> jacks;
    if (auto* list = YXMLDocument::getChildByPath (total, tag))
        for (auto* jack : list->getChildIterator())
            if (YXMLDocument::tagMatches (*jack, "Jack"))
                jacks.push_back ({ YXMLDocument::getIntByPath ("PosX", jack, 0), YXMLDocument::getIntByPath ("PosY", jack, 0) });
    return jacks;
}

// Drops everything up to the first underscore: "R6_Tape_Echo" becomes "Tape Echo". A name with
// nothing after it, or without one, is used whole.
juce::String fallbackTitle (const juce::String& typeName)
{
    const auto rest = typeName.fromFirstOccurrenceOf ("_", false, false);
    return (rest.isEmpty() ? typeName : rest).replaceCharacter ('_', ' ');
}

/** Reads one layout's images and background into the folder's requests. */
void collect (TypeLib& lib, const juce::StringPairArray& displayNames, FolderRequests& out, juce::StringArray& warnings)
{
    auto* root = lib.getLayoutRoot();
    auto* total = YXMLDocument::getChildByPath (root, "Total");
    // Gathered along the way and stored only at the end, if the layout names a background at all.
    BackgroundUse use;
    use.type = lib.getName();
    use.title = displayNames.containsKey (use.type) ? displayNames[use.type] : fallbackTitle (use.type);
    YXMLDocument::getTextByPath (use.category, root, "Total/EfxCategory");
    auto& design = use.design;
    juce::Rectangle<int> extent;

    forEachControl (lib, [&] (const CtrlSetup& s)
    {
        // Covers all controls, also those without an image, because it stands in for a missing
        // background size further down.
        extent = extent.getUnion ({ s.x, s.y, s.width, s.height });
        Request r;
        // The name goes in with its "Common:" prefix, and locate() splits it off only for the key.
        if (s.img.isNotEmpty() && requestFor (lib, s, s.img, r))
            merge (out.images, locate (s.img, lib.getName()), std::move (r), warnings);
        // Runs even if the control asked for no image, since scales and names belong to the
        // background.
        addDecor (lib, s, design.decor);
    });

    for (int p = 0; p < lib.getParamCount(); ++p)
        if (auto* props = lib.getParamProps (p); props != nullptr && props->usesImageTable)
            for (auto& entry : props->imageTable)
            {
                // Frames stay 0, so the entry is drawn once under its plain name. An entry that
                // occurs in several tables merges into one image.
                Request r;
                r.look = ImageDesign::Look::valueImage;
                r.word = "PrmImgTable";
                r.width = valueImageWidth;
                r.height = valueImageHeight;
                r.label = entry;
                r.accent = accentFor (entry, Palette::cool);
                r.users.add (lib.getName());
                merge (out.images, locate (entry, lib.getName()), std::move (r), warnings);
            }

    juce::String background;
    YXMLDocument::getTextByPath (background, root, "Total/BkgdImg/Img");
    // Only the background is dropped here; the images merged above stay in the requests.
    if (background.isEmpty())
        return;
    design.width = YXMLDocument::getIntByPath ("Width", total, 0);
    design.height = YXMLDocument::getIntByPath ("Height", total, 0);
    // With the rightmost control ending at 200 the width becomes 208. A layout without controls
    // gets 64.
    if (design.width <= 0)
        design.width = juce::jmax (64, extent.getRight() + 8);
    if (design.height <= 0)
        design.height = juce::jmax (64, extent.getBottom() + 8);
    design.titleArea = rectAt (total, "TypeChangeArea");
    design.controlArea = rectAt (total, "YokaArea");
    design.inputs = jacksAt (total, "Inputs");
    design.outputs = jacksAt (total, "Outputs");
    design.accent = accentFor (use.category.isNotEmpty() ? use.category : background);
    // agree() runs std::set_intersection over these lists, which needs them sorted.
    std::sort (design.decor.begin(), design.decor.end());
    // The design reference points into use, so nothing may be written through it after this move.
    out.backgrounds[locate (background, lib.getName())].push_back (std::move (use));
}

// Keeps the sorted order of the decor, so comparing two results tells whether the layouts carry
// the same labels.
std::vector<Decor> labelsOf (const BackgroundDesign& design)
{
    std::vector<Decor> labels;
    std::copy_if (design.decor.begin(), design.decor.end(), std::back_inserter (labels),
                  [] (const Decor& d) { return d.kind == Decor::Kind::label; });
    return labels;
}

/** One background for every layout that names it: what they all agree on. */
BackgroundDesign agree (const std::vector<BackgroundUse>& uses, const juce::String& where, juce::StringArray& warnings)
{
    // uses must not be empty; collect() guarantees that, as it creates an entry only by adding to
    // it. The loop also compares the first use with itself, which changes nothing.
    auto design = uses.front().design;
    bool sameTitle = true, sameCategory = true, sameLabels = true;
    for (auto& u : uses)
    {
        if (u.design.width != design.width || u.design.height != design.height)
            warnings.add (where + ": " + juce::String (u.design.width) + "x" + juce::String (u.design.height) + " in "
                          + u.type + " but " + juce::String (design.width) + "x" + juce::String (design.height)
                          + " in " + uses.front().type + "; drawn at the larger size");
        design.width = juce::jmax (design.width, u.design.width);
        design.height = juce::jmax (design.height, u.design.height);
        // Once layouts differ, the area stays empty: a later one either differs from the empty
        // value or is empty too. The jack lists below work the same way.
        if (u.design.titleArea != design.titleArea)     design.titleArea = {};
        if (u.design.controlArea != design.controlArea) design.controlArea = {};
        if (u.design.inputs != design.inputs)           design.inputs.clear();
        if (u.design.outputs != design.outputs)         design.outputs.clear();
        sameTitle = sameTitle && u.title == uses.front().title;
        sameCategory = sameCategory && u.category == uses.front().category;

        std::vector<Decor> common;
        // Leaves only the decor that all layouts so far have in common. The result is sorted
        // again, ready to be an input of the next round.
        std::set_intersection (design.decor.begin(), design.decor.end(), u.design.decor.begin(), u.design.decor.end(),
                               std::back_inserter (common));
        design.decor = std::move (common);
        // Compared with the first use and not with design, whose decor has already been thinned
        // out.
        sameLabels = sameLabels && labelsOf (u.design) == labelsOf (uses.front().design);
    }
    // Layouts titled "Hall" and "Room", both of category "Reverb", give the title "Reverb". If the
    // categories differ as well, the title stays blank.
    design.title = sameTitle ? uses.front().title : sameCategory ? uses.front().category : juce::String();

    // Names only where every knob keeps its own: a unit with some knobs named and some not
    // would look broken.
    if (! sameLabels)
        design.decor.erase (std::remove_if (design.decor.begin(), design.decor.end(),
                                          [] (const Decor& d) { return d.kind == Decor::Kind::label; }),
                          design.decor.end());
    return design;
}

// Includes the alpha value, so that colours differing only in transparency give different keys.
juce::String describeColour (juce::Colour c) { return c.toDisplayString (true); }
} // namespace

// Any dot in the name counts as an extension: "Knob07" becomes "Knob07.png", "Panel.bmp" stays.
// For frames it must be called after the number has been added.
juce::String memberNameFor (const juce::String& imageName)
{
    return imageName.containsChar ('.') ? imageName : imageName + ".png";
}

// Frame 7 of "Knob" is "Knob07". Two digits are a minimum, so frame 100 would get three.
juce::String frameName (const juce::String& prefix, int k)
{
    return prefix + juce::String::formatted ("%02d", k);
}

std::vector<ModelFolder> modelFolders()
{
    std::vector<ModelFolder> folders;
    for (const auto& row : kModelRows)
    {
        const auto flags = row.flag;
        const auto name = AppPaths::getModelFolderName (flags);
        // Several model rows can share a folder. The first one creates the entry and lends it its
        // flags, later ones only add their common folder.
        auto found = std::find_if (folders.begin(), folders.end(), [&] (const ModelFolder& f) { return f.name == name; });
        // Inserting may move the vector's storage, so the iterator is taken from insert() again.
        if (found == folders.end())
            found = folders.insert (folders.end(), ModelFolder { name, flags, {} });
        found->commonFolders.addIfNotAlreadyThere (commonImageFolder (flags));
    }
    return folders;
}

// Built at the first call and kept until the program ends, so the reference stays valid.
const std::vector<PatchLevelKnob>& patchLevelKnobs()
{
    // The total panels' knob rectangles: 46 x 46, the L6's 36 x 36.
    static const std::vector<PatchLevelKnob> knobs {
        { "R4_PatchLv", kModelR4Ko, 46 }, { "R6_PatchLv", kModelR6, 46 }, { "L6_PatchLv", kModelL6, 36 },
        { "R9_PatchLv", kModelR9, 46 },   { "R6Q_PatchLv", kModelR6Q, 46 },
    };
    return knobs;
}

void forEachLayout (const ModelFolder& folder, const std::function<void (TypeLib&)>& visit)
{
    for (auto& file : platform::listFolderSorted (AppPaths::getModelResourceFolder (folder.flags),
                                                  juce::File::findFiles, "*.yrc"))
    {
        // The file name without its extension is the type name. The library lives for one visit
        // only, so a visitor must copy whatever it wants to keep.
        TypeLib lib (file.getFileNameWithoutExtension(), nullptr, false, true, folder.flags);
        if (! lib.isLoaded())
            continue;   // an image archive, not a layout
        lib.setUpParams();
        visit (lib);
    }
}

void forEachControl (TypeLib& lib, const std::function<void (const CtrlSetup&)>& visit)
{
    if (auto* ctrls = YXMLDocument::getChildByPath (lib.getLayoutRoot(), "Ctrls"))
        for (auto* e : ctrls->getChildIterator())
        {
            // A fresh record for each element, so no value carries over from the control before.
            // An element that can't be set up is skipped.
            CtrlSetup s;
            if (YXMLDocument::tagMatches (*e, "Ctrl") && lib.setUpControl (e->getIntAttribute ("index", 0), s))
                visit (s);
        }
}

juce::StringPairArray readDisplayNames (const ModelFolder& folder)
{
    juce::StringPairArray names;
    // A catalogue that can't be read gives an empty list, and collect() then falls back on titles
    // made from the type names.
    YXMLDocument doc (AppPaths::getModuleXmlPath (folder.flags));
    if (auto* root = doc.getDocumentElement())
        for (auto* unit : root->getChildIterator())
            for (auto* type : unit->getChildIterator())
            {
                const auto typeName = type->getAllSubText().trim();
                const auto shown = type->getStringAttribute ("name");
                // The first entry of a type wins. JUCE's StringPairArray ignores case in its keys
                // by default.
                if (typeName.isNotEmpty() && shown.isNotEmpty() && ! names.containsKey (typeName))
                    names.set (typeName, shown);
            }
    return names;
}

// Whatever changes the pixels has to go in here, or two different images would share a key. Add
// new design fields to both this and paint().
juce::String ImageDesign::key() const
{
    juce::String k;
    k << (int) look << "|" << width << "x" << height << "|" << fraction << "|" << (int) on << "|" << ledState
      << "|" << describeColour (accent) << "|" << text;
    if (look == Look::background)
    {
        const auto& b = background;
        // The background's own size is left out because makePlan() copies it to width and height,
        // which are in the key already.
        k << "|" << b.title << "|" << describeColour (b.accent) << "|" << b.titleArea.toString() << "|"
          << b.controlArea.toString();
        // The letters keep the lists apart: without them an input jack would read the same as an
        // output jack at that point.
        for (auto& p : b.inputs)  k << "|i" << p.toString();
        for (auto& p : b.outputs) k << "|o" << p.toString();
        for (auto& d : b.decor)   k << "|d" << (int) d.kind << d.area.toString() << d.text;
    }
    return k;
}

// Hands each painter just the fields its look uses. A background takes its size from the nested
// design, not from width and height.
juce::Image ImageDesign::paint() const
{
    switch (look)
    {
        case Look::knob:        return paintKnob (width, height, fraction, accent);
        case Look::led:         return paintLed (width, height, on, accent);
        case Look::footSwitch:  return paintFootSwitch (width, height, on);
        case Look::toggle:      return paintToggle (width, height, on, accent);
        case Look::key:         return paintKey (width, height, text, on, accent);
        case Look::sliderThumb: return paintSliderThumb (width, height, ledState);
        case Look::stepDisplay: return paintStepDisplay (width, height, text, accent);
        case Look::meter:       return paintMeter (width, height, fraction);
        case Look::valueImage:  return paintValueImage (width, height, text, accent);
        case Look::background:  return paintBackground (background);
    }
    // Reached only with a value outside the enum; the result is then a null image.
    return {};
}

SkinPlan makePlan()
{
    using Look = ImageDesign::Look;
    SkinPlan plan;

    for (auto& folder : modelFolders())
    {
        FolderRequests requests;
        const auto displayNames = readDisplayNames (folder);
        // The whole folder is read before any image is planned, as a later layout can still
        // enlarge an image or add frames.
        forEachLayout (folder, [&] (TypeLib& lib)
        {
            ++plan.layoutCount;
            collect (lib, displayNames, requests, plan.warnings);
        });

        juce::Array<juce::File> commonArchives;
        for (auto& common : folder.commonFolders)
        {
            commonArchives.add (AppPaths::getModelArchivePath (folder.flags, common));
            // Listed even if no image goes into it, so the archive gets written all the same.
            plan.ownArchives.addIfNotAlreadyThere (commonArchives.getLast());
        }
        // Looking up a type's archive also enters it in the plan, so typeArchives fills up as
        // images are added.
        const auto targets = [&] (const ImageKey& key)
        {
            if (key.first.isEmpty())
                return commonArchives;
            const auto own = AppPaths::getModelArchivePath (folder.flags, key.first);
            plan.typeArchives.addIfNotAlreadyThere (own);
            return juce::Array<juce::File> { own };
        };
        const auto add = [&] (const ImageKey& key, const juce::String& imageName, const ImageDesign& design)
        {
            // A common image is planned once for each common archive of the folder. An empty File
            // stands for a name that AppPaths refused, and gets no entry.
            for (auto& archive : targets (key))
                if (archive != juce::File())
                    plan.images.push_back ({ archive, "resource/" + memberNameFor (imageName), design });
        };

        for (auto& [key, r] : requests.images)
        {
            ImageDesign design;
            design.look = r.look;
            design.width = r.width;
            design.height = r.height;
            design.accent = r.accent;
            design.text = r.label;
            // -1 paints no LED at all, 0 is the first state of one.
            design.ledState = r.hasLed ? 0 : -1;
            if (r.frames == 0)
            {
                add (key, key.second, design);
                continue;
            }
            for (int k = 0; k < r.frames; ++k)
            {
                // Runs from 0 to 1 over the frames: of 49, frame 24 gives 24 / 48 = 0.5. A single
                // frame stays at 0 and avoids dividing by zero.
                design.fraction = r.frames > 1 ? (float) k / (float) (r.frames - 1) : 0.0f;
                // Frame 0 is the unlit one, every higher frame is lit.
                design.on = k > 0;
                if (r.hasLed)
                    design.ledState = k;
                // Replaces the text on each pass, because the design is reused from frame to
                // frame.
                if (r.look == Look::stepDisplay)
                    design.text = stepText (r, k);
                add (key, frameName (key.second, k), design);
            }
        }

        for (auto& [key, uses] : requests.backgrounds)
        {
            ImageDesign design;
            design.look = Look::background;
            // The text before the name only marks the warnings; for a common background it starts
            // with a bare colon.
            design.background = agree (uses, key.first + ":" + key.second, plan.warnings);
            design.width = design.background.width;
            design.height = design.background.height;
            add (key, key.second, design);
        }
    }

    for (auto& knob : patchLevelKnobs())
    {
        const auto archive = AppPaths::getModelArchivePath (knob.flags, knob.folder);
        plan.ownArchives.addIfNotAlreadyThere (archive);
        for (int k = 0; k < patchLevelFrames; ++k)
        {
            ImageDesign design;
            design.look = Look::knob;
            design.width = design.height = knob.size;
            // The last frame, 48, gives exactly 1.
            design.fraction = (float) k / (float) (patchLevelFrames - 1);
            design.accent = Palette::gold;
            // Each knob has its own archive, so the same names Knob00.png to Knob48.png can serve
            // them all.
            plan.images.push_back ({ archive, "resource/" + memberNameFor (frameName ("Knob", k)), design });
        }
    }
    return plan;
}
} // namespace T913::Skins
