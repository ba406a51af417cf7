/*
 * Builds an effect's panel from its layout XML, paints it and passes control edits to the type
 * library. The constructor reads jacks and areas relative to the panel's corner and creates the
 * controls; setPosition then moves the bounds, the controls and the type change area into
 * chain-view coordinates. The library holds the parameter values and the controls mirror them: an
 * edit is written to the library first, then the controls read their steps back from it. Painting
 * goes over everything, or just over controls whose frame differs from the one last painted.
 */
#include "editor/TypeUI.h"

#include "base/YXMLDocument.h"
#include "editor/TypeLibUI.h"
#include "typelib/TypeLib.h"
#include "imagecache/SkinImage.h"

namespace T913
{
namespace
{
// A negative Width or Height becomes 0, while X and Y may be negative.
juce::Rectangle<int> areaOf (const juce::XmlElement* e)
{
    return { YXMLDocument::getIntByPath ("X", e, 0), YXMLDocument::getIntByPath ("Y", e, 0),
             juce::jmax (0, YXMLDocument::getIntByPath ("Width", e, 0)),
             juce::jmax (0, YXMLDocument::getIntByPath ("Height", e, 0)) };
}

// A null parent runs nothing, so callers can pass the result of a lookup without testing it.
template <typename Fn>
void forEachChild (const juce::XmlElement* parent, const char* tag, Fn&& fn)
{
    if (parent != nullptr)
        for (auto* child : parent->getChildIterator())
            if (YXMLDocument::tagMatches (*child, tag))
                fn (*child);
}
} // namespace

TypeUI::TypeUI (InstController* ownerToUse, TypeLib* lib, const juce::XmlElement* root)
    : library (lib), owner (ownerToUse)
{
    // No control is created without a library, which is why syncControl can use the pointer
    // unchecked.
    if (library == nullptr)
        return;

    background = library->getBackgroundImage();

    if (auto* total = YXMLDocument::getChildByPath (root, "Total"))
    {
        int w = juce::jmax (0, YXMLDocument::getIntByPath ("Width", total, 0));
        int h = juce::jmax (0, YXMLDocument::getIntByPath ("Height", total, 0));
        // Width and height fall back to the background's size separately, so a layout may give
        // just one of them.
        if (w == 0 && background != nullptr)
            w = background->getWidth();
        if (h == 0 && background != nullptr)
            h = background->getHeight();
        bounds.setSize (w, h);

        forEachChild (YXMLDocument::getChildByPath (total, "Inputs"), "Jack", [this] (const juce::XmlElement& j)
        {
            const int x = YXMLDocument::getIntByPath ("PosX", &j, 0), y = YXMLDocument::getIntByPath ("PosY", &j, 0);
            inputJacks.push_back ({ x, y, jackWidth, jackHeight });
            // The clickable area is larger than the drawn jack: a jack at (100, 50) covers x 100
            // to 134, its hit area x 76 to 158 and y 10 to 136.
            inputHitAreas.push_back ({ x - 24, y - 40, 82, 126 });
        });
        forEachChild (YXMLDocument::getChildByPath (total, "Outputs"), "Jack", [this] (const juce::XmlElement& j)
        {
            const int x = YXMLDocument::getIntByPath ("PosX", &j, 0), y = YXMLDocument::getIntByPath ("PosY", &j, 0);
            outputJacks.push_back ({ x, y, jackWidth, jackHeight });
            outputHitAreas.push_back ({ x - 58, y - 40, 82, 126 });
        });
        if (auto* a = YXMLDocument::getChildByPath (total, "YokaArea"))
            closeUpArea = areaOf (a);
        if (auto* a = YXMLDocument::getChildByPath (total, "TypeChangeArea"))
            typeChangeArea = areaOf (a);
        hasJackSpan = ! inputJacks.empty() && ! outputJacks.empty();
        // The span runs from the first input's left edge to the first output's: inputs at 20 and
        // outputs at 300 give a width of 280. Its position is set later by placeJackSpan.
        if (hasJackSpan)
            jackSpan.setSize (outputJacks.front().getX() - inputJacks.front().getX(), bounds.getHeight());
        forEachChild (YXMLDocument::getChildByPath (total, "CanAssignParamToFootSwitch"), "Param",
                      [this] (const juce::XmlElement& p) { footSwitchParams.add (p.getAllSubText()); });
        YXMLDocument::getTextByPath (category, total, "EfxCategory");
    }

    forEachChild (YXMLDocument::getChildByPath (root, "Ctrls"), "Ctrl", [this] (const juce::XmlElement& ctrl)
    {
        // An entry for which no control is created is skipped, so an index into controls can
        // differ from the entry's place in the layout.
        if (auto c = createCtrl (*library, ctrl.getStringAttribute ("index", "0").getIntValue()))
        {
            c->setOwner (this);
            controls.push_back (std::move (c));
        }
    });
}

TypeUI::~TypeUI() = default;

CtrlBase* TypeUI::getControl (int i) const noexcept
{
    return juce::isPositiveAndBelow (i, (int) controls.size()) ? controls[(size_t) i].get() : nullptr;
}

void TypeUI::syncControl (CtrlBase& c) const
{
    c.setValue (library->getParamStep (c.getParamIndex(), true));
    // A second parameter of -1 means that the control shows one value.
    if (c.getSecondParam() != -1)
        c.setSecondValue (library->getParamStep (c.getSecondParam(), true));
}

void TypeUI::syncOtherControls (const CtrlBase* except)
{
    if (library == nullptr)
        return;
    for (auto& c : controls)
        if (c.get() != except)
            syncControl (*c);
}

void TypeUI::onValueChanged (CtrlBase* control)
{
    if (library == nullptr || control == nullptr)
        return;
    library->setParamValue (control->getParamIndex(), control->getValue(), true);
    // The edited control is left out because its own value was just the source; the others may
    // show the same parameter or one that depends on it.
    syncOtherControls (control);
}

void TypeUI::onTap (CtrlBase* control)
{
    if (library == nullptr || control == nullptr)
        return;
    library->tap (control->getParamIndex(), true);
    // The key itself takes the new value too: the send that follows the press reads it.
    syncOtherControls (nullptr);
}

void TypeUI::onTimeEntered (CtrlBase* control, double seconds)
{
    if (library == nullptr || control == nullptr)
        return;
    library->setParamTime (control->getParamIndex(), seconds);
    // The key itself takes the new value too: the send that follows the release reads it.
    syncOtherControls (nullptr);
}

void TypeUI::refreshValues (bool fromCurrent)
{
    if (fromCurrent)
        syncOtherControls (nullptr);
}

void TypeUI::paint (juce::Graphics& g)
{
    g.setOpacity (opacity);
    if (background != nullptr && background->isValid())
        g.drawImageAt (*background, bounds.getX(), bounds.getY());
    for (auto& c : controls)
        c->paint (g);
}

void TypeUI::paintChanged (juce::Graphics& g, juce::Image* canvas)
{
    for (auto& changed : controls)
    {
        if (changed->getPaintedFrame() == changed->getFrameIndex())
            continue;

        const auto r = changed->getBounds();
        // Without this, a partly transparent background would let the old frame show through.
        if (canvas != nullptr)
            canvas->clear (r.getIntersection (canvas->getBounds()));
        // The source rectangle is the control's area in background coordinates: with the panel at
        // (200, 0), a control at (230, 40) is restored from (30, 40).
        if (background != nullptr && background->isValid())
            g.drawImage (*background, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                         r.getX() - bounds.getX(), r.getY() - bounds.getY(), r.getWidth(), r.getHeight());

        // The controls keep their order, so overlaps look as in a full paint.
        for (auto& c : controls)
        {
            // Neighbours are clipped to the restored area; outside it their pixels are still in
            // place and painting them again would double any translucent edges.
            if (c == changed)
                c->paint (g);
            else if (c->getBounds().intersects (r))
                c->paintClipped (g, r);
        }
    }
}

void TypeUI::placeJackSpan()
{
    if (hasJackSpan)
        jackSpan.setPosition (bounds.getX() + inputJacks.front().getX(), bounds.getY());
}

void TypeUI::setPosition (int x, int y)
{
    // Controls and the type change area hold absolute positions, so they move by the difference:
    // going from (10, 0) to (50, 0) adds 40 to each x. The jack rectangles and the close-up area
    // are not moved and stay relative to the panel.
    const auto offset = juce::Point<int> (x, y) - bounds.getPosition();
    // A new panel already stands at (0, 0), so a first placement there moves nothing, yet the jack
    // span still needs its position.
    if (offset.isOrigin())
    {
        placeJackSpan();
        return;
    }
    bounds.setPosition (x, y);
    for (auto& c : controls)
        c->setBounds (c->getBounds() + offset);
    typeChangeArea += offset;
    placeJackSpan();
}

void TypeUI::placeByFirstInput (int x, int y)
{
    // With the first input at (20, 90), a target of (100, 200) puts the panel at (80, 110).
    if (inputJacks.empty())
        setPosition (x, y);
    else
        setPosition (x - inputJacks.front().getX(), y - inputJacks.front().getY());
}

CtrlBase* TypeUI::controlAt (int x, int y) const
{
    // Later controls are painted over earlier ones, so the search runs backwards to find the
    // topmost.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if ((*it)->isActive() && (*it)->hitTest (x, y))
            return it->get();
    return nullptr;
}

bool TypeUI::getTooltipText (CtrlBase* control, juce::String& out, juce::Image** valueImage) const
{
    if (control == nullptr || control->isTooltipDisabled() || library == nullptr)
        return false;

    const int p = control->getParamIndex();
    if (! library->usesImageTable (p))
        return library->getParamDisplayText (p, out);
    if (library->getParamDisplayText (p, out))
        return true;

    // The value is shown as a picture: `out` holds its image name.
    auto* img = loadSkinImage (library->getName(), out, library->getModelFlags());
    if (valueImage != nullptr)
        *valueImage = img;
    juce::String name;
    library->getParamName (p, name);
    out = name + " : ";
    return true;
}

void TypeUI::setParamRange (int param, int offset, int maxStep, int interval)
{
    if (library == nullptr)
        return;
    // The library takes the range before the controls are touched, because they read both their
    // maximum and their step back from it.
    library->setParamOffset (param, offset);
    library->setParamMax (param, maxStep);
    library->setParamInterval (param, interval);
    for (auto& c : controls)
    {
        if (c->getParamIndex() == param)
        {
            c->setMax (library->getParamMax (param));
            syncControl (*c);
        }
        // Tested apart from the first parameter, since a control can carry this one in either
        // place.
        if (c->getSecondParam() == param)
        {
            c->setSecondMax (library->getParamMax (param));
            syncControl (*c);
        }
    }
}

int TypeUI::getFirstRtmParam() const
{
    return library != nullptr ? library->getFirstRtmParam() : -1;
}

const juce::String& TypeUI::getTypeName() const
{
    // A static string keeps the returned reference valid when there is no library.
    static const juce::String none;
    return library != nullptr ? library->getName() : none;
}

void TypeUI::addRef()
{
    if (library != nullptr)
        library->addRef();
}

void TypeUI::release()
{
    // The library owns this panel, so if the last release frees it the panel goes too; nothing
    // here may use a member after this call.
    if (library != nullptr)
        library->release();
}
} // namespace T913
