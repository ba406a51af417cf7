/*
 * Builds parameter properties from the Ctrl elements of a type's layout and keeps default and
 * current parameter values as normalised floats. setUpControl, or setUpParams for the whole
 * layout, has to run first: it creates the PrmPropLib objects that propsAt hands out, and
 * operations that go through propsAt answer neutrally or do nothing where it gives null. Integer
 * steps are converted to and from the stored floats by those objects. A tap goes through TapState
 * to an average interval, which setParamTime turns into a value, by table or as milliseconds.
 */
#include "typelib/TypeLib.h"

#include "base/TextHelpers.h"

#include <cmath>
#include <limits>

namespace T913
{
namespace
{
// The presence test keeps an absent attribute apart from one that is there without a usable
// number: only the absent one gets defaultValue.
int intAttribute (const juce::XmlElement& e, const char* attribute, int defaultValue)
{
    return e.hasAttribute (attribute) ? parseLeadingInt (e.getStringAttribute (attribute)) : defaultValue;
}

int childInt (const juce::XmlElement& ctrl, const char* path, int defaultValue)
{
    return YXMLDocument::getIntByPath (path, &ctrl, defaultValue);
}

juce::String childText (const juce::XmlElement& ctrl, const char* path)
{
    juce::String text;
    YXMLDocument::getTextByPath (text, &ctrl, path);
    return text;
}

/** A parameter number from a layout: only 0..15 name a parameter. */
int boundParam (int prm) noexcept
{
    return juce::isPositiveAndBelow (prm, TypeLib::maxParams) ? prm : -1;
}

// Appends to out, and leaves it alone when the table is missing. The position of an entry is the
// step it stands for, so the order must be kept.
void readTable (const juce::XmlElement* ctrl, const char* tableTag, juce::StringArray& out)
{
    auto* table = YXMLDocument::getChildByPath (ctrl, tableTag);
    if (table == nullptr)
        return;

    const juce::XmlElement* entry = nullptr;
    for (auto* child : table->getChildIterator())
        if (YXMLDocument::tagMatches (*child, "String"))
        {
            entry = child;
            break;
        }

    // From the first String element on, siblings are taken whatever their tag, so a foreign
    // element between entries would shift the steps after it.
    for (; entry != nullptr; entry = entry->getNextElement())
        out.add (entry->getAllSubText());
}

// Appends the areas in file order. A circle takes only its radius and keeps the default position
// of CtrlCollisionArea; negative sizes become 0.
void readCollisionAreas (const juce::XmlElement& ctrl, std::vector<CtrlCollisionArea>& out)
{
    auto* areas = YXMLDocument::getChildByPath (&ctrl, "CollisionAreas");
    if (areas == nullptr)
        return;

    for (auto* area : areas->getChildIterator())
    {
        if (! YXMLDocument::tagMatches (*area, "CollisionArea"))
            continue;

        CtrlCollisionArea a;
        a.isCircle = area->getStringAttribute ("shape") == "Circle";
        if (a.isCircle)
        {
            a.radius = juce::jmax (0, childInt (*area, "Radius", 0));
        }
        else
        {
            a.x = childInt (*area, "Rect/X", 0);
            a.y = childInt (*area, "Rect/Y", 0);
            a.width = juce::jmax (0, childInt (*area, "Rect/Width", 0));
            a.height = juce::jmax (0, childInt (*area, "Rect/Height", 0));
        }
        out.push_back (a);
    }
}
} // namespace

// Loads the layout at most; no parameter exists until setUpControl runs. With loadNow false, or an
// empty name, loading is left to the first setUpControl or setUpParams.
TypeLib::TypeLib (const juce::String& typeName, InstController* ownerToUse, bool /*createCallback*/,
                  bool loadNow, juce::uint32 flags)
    : NetListItem (typeName, ownerToUse, flags)
{
    if (typeName.isNotEmpty() && loadNow)
        loadLayout();
    tapState = std::make_unique<TapState>();
}

// The panel is a member of the base class, which is torn down after this class's own members.
// Without the reset it would outlive the parameters it looks at.
TypeLib::~TypeLib()
{
    // The panel goes first: it observes this library.
    panel.reset();
}

// Null both for an index outside 0..paramCount-1 and for a parameter that no control has set up
// yet, so callers need just this one test before touching the properties or the value arrays.
PrmPropLib* TypeLib::propsAt (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, paramCount) ? params[(size_t) index].get() : nullptr;
}

int TypeLib::stepOf (int index, float normalised) const noexcept
{
    auto* p = propsAt (index);
    return p != nullptr ? p->stepFromNormalised (normalised) : 0;
}

float TypeLib::normalisedOf (int index, int step) const noexcept
{
    auto* p = propsAt (index);
    return p != nullptr ? p->normalisedFromStep (step) : 0.0f;
}

float TypeLib::getDefaultValue (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, valueSlots) ? defaultValues[index] : 0.0f;
}

float TypeLib::getCurrentValue (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, valueSlots) ? currentValues[index] : 0.0f;
}

// The value is kept normalised, so reading it back converts again. With a maximum of 10, step 5 is
// stored as 0.5 and comes back as 11 * 0.5 + 0.1 = 5.6, cut to 5. Steps outside the range end up
// at 0.0 or 1.0.
void TypeLib::setParamValue (int index, int value, bool store)
{
    if (propsAt (index) != nullptr && store)
        currentValues[index] = normalisedOf (index, value);
}

int TypeLib::getParamStep (int index, bool fromCurrent) const
{
    if (propsAt (index) == nullptr)
        return 0;
    return stepOf (index, fromCurrent ? currentValues[index] : 0.0f);
}

int TypeLib::getParamMax (int index) const
{
    auto* p = propsAt (index);
    return p != nullptr ? p->maxStep : 0;
}

// Name "Time", sub-label "Sync" and value "450ms" give "Time(Sync) : 450ms"; without a sub-label
// the brackets are left out.
juce::String TypeLib::labelledText (const PrmPropLib& p, const juce::String& valueText) const
{
    juce::String text (p.name);
    if (p.subLabel.isNotEmpty())
        text << "(" << p.subLabel << ")";
    return text << " : " << valueText;
}

bool TypeLib::getParamDisplayText (int index, juce::String& out) const
{
    // The value text of the current value, named; "TP" and image names stand alone.
    const bool isText = getParamValueText (index, stepOf (index, getCurrentValue (index)), out, true);
    auto* p = propsAt (index);
    if (isText && p != nullptr && ! p->tapFlag)
        out = labelledText (*p, out);
    return isText;
}

// The first match wins: tap flag, value table, image table, plain number. A false return means
// that out holds an image name, or is empty because there are no properties or the image table has
// no such entry.
bool TypeLib::getParamValueText (int index, int v, juce::String& out, bool withUnit) const
{
    out.clear();
    auto* p = propsAt (index);
    if (p == nullptr)
        return false;
    if (p->tapFlag)
    {
        out = "TP";
        return true;
    }

    // v comes from patch grids (pedals, files): negative values and values past a table fall
    // through to the number text.
    if (p->usesValueTable && juce::isPositiveAndBelow (v, p->valueTable.size()))
    {
        out = p->valueTable[v];
        return true;
    }
    // The image table starts at step imageTableOffset: with an offset of 2, step 5 shows entry 3,
    // and steps 0 and 1 go on to the number text.
    if (p->usesImageTable && v >= p->imageTableOffset)
    {
        // Widened before the subtraction, since a large v and a negative offset could overflow an
        // int; the number text below does the same for its sum.
        const auto entry = (juce::int64) v - p->imageTableOffset;
        if (entry < p->imageTable.size())
            out = p->imageTable[(int) entry];
        return false;
    }
    out = juce::String ((juce::int64) v + p->displayOffset);
    if (withUnit)
        out << p->unit;
    return true;
}

bool TypeLib::getParamName (int index, juce::String& out) const
{
    auto* p = propsAt (index);
    if (p == nullptr)
        return false;
    out = p->name;
    return out.isNotEmpty();
}

void TypeLib::restoreDefaults()
{
    std::copy (std::begin (defaultValues), std::end (defaultValues), std::begin (currentValues));
}

// One TapState serves all parameters of the type, so taps on different indexes belong to the same
// series. A tap on an unknown index is not counted, while one with store false is counted but sets
// nothing. Steady taps 500 ms apart give 0, then about 167 and 333, and 500 ms from the fourth tap
// on.
void TypeLib::tap (int index, bool store)
{
    if (propsAt (index) == nullptr)
        return;

    // From the second tap of a series on, the average interval sets the parameter as a time
    // entry of that many milliseconds would.
    const double averageMs = tapState->tap();
    if (averageMs > 0.0 && store)
        setParamTime (index, averageMs / 1000.0);
}

// Writes the current value directly, without a store flag. For a plain number, 0.25 s becomes step
// 250; if the maximum is lower, normalisedFromStep pins the value to 1.0.
void TypeLib::setParamTime (int index, double seconds)
{
    auto* p = propsAt (index);
    if (p == nullptr)
        return;

    if (p->usesValueTable || p->usesImageTable)
    {
        currentValues[index] = normalisedFromTableValue (index, (float) seconds);
        return;
    }

    // Milliseconds as the integer value; a time past the int range (or not a number) is bounded
    // before it is turned into an integer.
    const double ms = seconds * 1000.0;
    // Stays 0 for NaN and negative infinity; positive infinity takes the largest int.
    int step = 0;
    if (std::isfinite (ms))
        step = (int) juce::jlimit ((double) std::numeric_limits<int>::min(),
                                   (double) std::numeric_limits<int>::max(), std::trunc (ms));
    else if (ms > 0.0)
        step = std::numeric_limits<int>::max();
    currentValues[index] = p->normalisedFromStep (step);
}

// Finds the table entry nearest to the time and returns the normalised value of its index. The
// search expects ascending entries, as it looks for the first pair that encloses the time.
float TypeLib::normalisedFromTableValue (int index, float seconds) const
{
    auto* p = propsAt (index);
    if (p == nullptr)
        return 0.0f;

    const auto& table = p->valueTable;
    const int count = table.size();
    // This is the case of a parameter that has only an image table: setParamTime still comes here,
    // and the value becomes 0.0.
    if (count == 0)
        return 0.0f;

    // Entries below index 99 are hundredths of a second; from 99 on they are taken as written.
    auto entrySeconds = [&table] (int i) { return i < 99 ? table[i].getDoubleValue() / 100.0 : table[i].getDoubleValue(); };

    const double s = seconds;
    if (s >= table[count - 1].getDoubleValue())
        return p->normalisedFromStep (count - 1);

    // Starting with the first entry makes the pass for i = 0 compare it with itself, which cannot
    // match. In an ascending table a time at or below that entry therefore leaves the loop and
    // gives 0.0.
    double previous = table[0].getDoubleValue() / 100.0;
    for (int i = 0; i < count; ++i)
    {
        const double c = entrySeconds (i);
        if (previous < s && s <= c)
        {
            // With neighbouring entries 10 and 20, read as 0.10 s and 0.20 s, a time of 0.14 s is
            // 0.06 from the upper and 0.04 from the lower, so the lower index is picked. A tie
            // goes to the upper.
            const int pick = (c - s <= s - previous) ? i : juce::jmax (0, i - 1);
            return p->normalisedFromStep (pick);
        }
        previous = c;
    }
    return 0.0f;
}

bool TypeLib::usesImageTable (int index) const
{
    auto* p = propsAt (index);
    return p != nullptr && p->usesImageTable;
}

int TypeLib::getImageTableOffset (int index) const
{
    auto* p = propsAt (index);
    return p != nullptr ? p->imageTableOffset : 0;
}

// Stored values are not rescaled, so their steps move with the maximum: 0.5 is step 5 of 10 but
// step 10 of 20. A switch still gives only 0 or 1, because its kind is held in range, not in
// maxStep.
void TypeLib::setParamMax (int index, int maxStep)
{
    if (auto* p = propsAt (index))
        p->maxStep = juce::jmax (0, maxStep);
}

void TypeLib::setParamInterval (int index, int interval)
{
    if (auto* p = propsAt (index))
        p->interval = interval;
}

void TypeLib::setParamOffset (int index, int offset)
{
    if (auto* p = propsAt (index))
        p->displayOffset = offset;
}

int TypeLib::getFirstRtmParam() const
{
    return rtmParams.isEmpty() ? -1 : rtmParams.getFirst();
}

void TypeLib::setTapFlag (int index, bool flag)
{
    if (auto* p = propsAt (index))
        p->tapFlag = flag;
}

bool TypeLib::getTapFlag (int index) const
{
    auto* p = propsAt (index);
    return p != nullptr && p->tapFlag;
}

// Only replaces a name; a parameter whose layout gave none stays nameless, and getParamName keeps
// returning false for it.
void TypeLib::setParamName (int index, const juce::String& newName)
{
    if (auto* p = propsAt (index))
        if (p->name.isNotEmpty())
            p->name = newName;
}

// The target keeps its own range kind, tap flag, sub-label and stored values. A switch therefore
// stays a switch even after taking the source's maximum.
void TypeLib::copyParamProps (int index, int sourceIndex, const TypeLib* source)
{
    auto* p = propsAt (index);
    auto* s = source != nullptr ? source->propsAt (sourceIndex) : nullptr;
    if (p == nullptr || s == nullptr || p == s)
        return;

    p->maxStep = s->maxStep;
    p->displayOffset = s->displayOffset;
    p->interval = s->interval;
    p->valueTable = s->valueTable;
    p->usesValueTable = s->usesValueTable;
    p->imageTable = s->imageTable;
    p->usesImageTable = s->usesImageTable;
    p->imageTableOffset = s->imageTableOffset;
    p->name = s->name;
    p->unit = s->unit;
}

// The pointer is borrowed: the library owns the properties, and changes made through it take
// effect at once.
PrmPropLib* TypeLib::getParamProps (int index) const
{
    return propsAt (index);
}

int TypeLib::getParamInterval (int index) const
{
    auto* p = propsAt (index);
    return p != nullptr ? p->interval : 0;
}

int TypeLib::getParamOffset (int index) const
{
    auto* p = propsAt (index);
    return p != nullptr ? p->displayOffset : 0;
}

// Entries follow the order of the setUpControl calls, and a parameter set up twice is listed
// twice. The result is a copy.
int TypeLib::getRtmParams (juce::Array<int>& out) const
{
    out = rtmParams;
    return out.size();
}

void TypeLib::clearValueTableFlag (int index)
{
    if (auto* p = propsAt (index))
        p->usesValueTable = false;
}

// Selects by the index attribute, not by position: control 3 is asked for as "Ctrls/Ctrl,index=3".
juce::XmlElement* TypeLib::getCtrlElement (int controlIndex) const
{
    return YXMLDocument::getChildByFilteredPath (layoutRoot, "Ctrls/Ctrl,index=" + juce::String (controlIndex));
}

void TypeLib::readValueTable (const juce::XmlElement* ctrl, int /*index*/, juce::StringArray& out)
{
    readTable (ctrl, "PrmTable", out);
}

void TypeLib::readImageTable (const juce::XmlElement* ctrl, int /*index*/, juce::StringArray& out)
{
    readTable (ctrl, "PrmImgTable", out);
}

void TypeLib::setParamSubLabel (int index, const juce::String& subLabel)
{
    if (auto* p = propsAt (index))
        p->subLabel = subLabel;
}

// Fills setup from one Ctrl element and, on the way, creates or resets the parameter it drives.
// Calling it again for the same control puts the default and current values back to the layout's,
// so edits made in between are lost.
bool TypeLib::setUpControl (int controlIndex, CtrlSetup& setup)
{
    loadLayout();
    auto* ctrl = getCtrlElement (controlIndex);
    // Returns before setup is cleared, so a caller's old contents survive a failure.
    if (ctrl == nullptr)
        return false;

    setup = {};
    setup.index = intAttribute (*ctrl, "index", 0);
    setup.prm = boundParam (intAttribute (*ctrl, "prm", -1));
    setup.prm2 = boundParam (intAttribute (*ctrl, "prm2", -1));
    setup.type = childText (*ctrl, "Type");
    setup.img = childText (*ctrl, "Img");
    const int frames = childInt (*ctrl, "Max", -1);
    setup.maxFrames = frames >= 1 ? frames : -1;
    setup.x = childInt (*ctrl, "PosX", 0);
    setup.y = childInt (*ctrl, "PosY", 0);
    setup.width = juce::jmax (0, childInt (*ctrl, "Width", 0));
    setup.height = juce::jmax (0, childInt (*ctrl, "Height", 0));
    setup.centreX = childInt (*ctrl, "CenterX", 0);
    setup.centreY = childInt (*ctrl, "CenterY", 0);
    setup.subCtrl = childInt (*ctrl, "SubCtrl", 0) != 0;
    setup.tooltipDisabled = childInt (*ctrl, "DisableToolTip", 0) != 0;
    setup.resetOnCtrlClick = childInt (*ctrl, "InitWhenCtrlClick", 0) != 0;
    const int dragRange = childInt (*ctrl, "DragRangeNormal", 0);
    setup.dragRangeNormal = dragRange > 0 ? dragRange : 50;
    const int pixelStep = childInt (*ctrl, "ShiftPixelStep", 0);
    setup.shiftPixelStep = pixelStep > 0 ? pixelStep : 1;
    setup.onIfNotMin = childInt (*ctrl, "OnIfNotMin", 0) != 0;
    // Here and for the table and PrmRTM switches only exactly 1 counts as on, while the flags
    // tested against 0 accept any other number.
    setup.notChangeImgByMouseDown = childInt (*ctrl, "NotChangeImgByMouseDown", 0) == 1;
    setup.sliderThumbWidth = juce::jmax (0, childInt (*ctrl, "SlWidth", 0));
    setup.sliderThumbHeight = juce::jmax (0, childInt (*ctrl, "SlHeight", 0));
    setup.paramOfIndex = childInt (*ctrl, "ParamOfIndex", 0);
    setup.delta = childInt (*ctrl, "Delta", 0);
    readCollisionAreas (*ctrl, setup.collisionAreas);

    // Opens the index range for propsAt; the conversions at the end of this method would all give
    // 0 if it came later.
    if (paramCount == 0)
        paramCount = maxParams;

    const int prm = setup.prm;
    if (prm != -1)
    {
        auto& props = params[(size_t) prm];
        if (props == nullptr)
        {
            // The first control of a parameter gives its properties; later ones only their
            // initial value.
            props = std::make_unique<PrmPropLib> (PrmRange::fromDspMax (childInt (*ctrl, "DspMax", 1)));
            if (childInt (*ctrl, "UsePrmTable", 0) == 1)
            {
                props->usesValueTable = true;
                readValueTable (ctrl, prm, props->valueTable);
            }
            if (childInt (*ctrl, "UseImgPrmTable", 0) == 1)
            {
                props->usesImageTable = true;
                readImageTable (ctrl, prm, props->imageTable);
                props->imageTableOffset = childInt (*ctrl, "ImgPrmOffset", 0);
            }
            props->displayOffset = childInt (*ctrl, "PrmOffset", 0);
            props->name = childText (*ctrl, "PrmName");
            props->unit = childText (*ctrl, "PrmUnit");
            props->interval = childInt (*ctrl, "PrmInterval", 0);
        }

        // InitDspVal is a step, not a normalised value: 5 with a DspMax of 10 is stored as 0.5. It
        // is written for each control of the parameter, so the last one set up decides, and one
        // without InitDspVal sets step 0.
        const float initial = props->normalisedFromStep (childInt (*ctrl, "InitDspVal", 0));
        defaultValues[prm] = initial;
        currentValues[prm] = initial;

        if (childInt (*ctrl, "PrmRTM", 0) == 1)
            rtmParams.add (prm);
    }

    // A control without a parameter has prm -1, for which the lookups give null, and so default,
    // maximum and value all become 0.
    setup.defaultStep = stepOf (prm, getDefaultValue (prm));
    setup.maximum = getParamMax (prm);
    setup.value = juce::jlimit (0, setup.maximum, stepOf (prm, getCurrentValue (prm)));
    // The second parameter is only looked up, never created here. Until a control naming it as prm
    // has been set up, its maximum and value are 0, so the order of the controls matters.
    if (setup.prm2 != -1)
    {
        setup.maximum2 = getParamMax (setup.prm2);
        setup.value2 = juce::jlimit (0, setup.maximum2, stepOf (setup.prm2, getCurrentValue (setup.prm2)));
    }
    return true;
}

// Sets up every parameter without a panel, returning the number of controls that succeeded, or 0
// when there is no layout. Like setUpControl, it resets current values.
int TypeLib::setUpParams()
{
    loadLayout();
    int count = 0;
    if (auto* ctrls = YXMLDocument::getChildByPath (layoutRoot, "Ctrls"))
    {
        // One object can serve all passes because setUpControl clears it before filling it; only
        // its effect on the parameters is wanted here.
        CtrlSetup setup;
        for (auto* ctrl : ctrls->getChildIterator())
            if (YXMLDocument::tagMatches (*ctrl, "Ctrl") && setUpControl (intAttribute (*ctrl, "index", 0), setup))
                ++count;
    }
    return count;
}
} // namespace T913
