/*
 * Keeps the layout of one effect type together with what is derived from it: the rules for setting
 * other parameters after an edit, and the number of controls. The layout comes from the type's
 * archive or from a given text, and both ways end in adoptLayout(), which also registers the type
 * with TypeImageNodes. The loaded flag ensures that this happens once and that the destructor
 * undoes it. The background image loads the layout on demand.
 */
#include "typelib/NetListItem.h"

#include "base/AppPaths.h"
#include "base/ProblemLog.h"
#include "base/TextHelpers.h"
#include "typelib/ParsedLayouts.h"
#include "typelib/TypeImageNodes.h"

namespace T913
{
namespace
{
constexpr const char* layoutFileName = "EfxType.xml";

/** The child elements of `parent` with the tag (ignoring case), in document order. */
template <typename Fn>
void forEachChildNamed (const juce::XmlElement* parent, const char* tag, Fn&& fn)
{
    // Lets callers pass on a failed path lookup: a layout without "Ctrls" simply has no controls.
    if (parent == nullptr)
        return;
    for (auto* child : parent->getChildIterator())
        if (YXMLDocument::tagMatches (*child, tag))
            fn (*child);
}
} // namespace

NetListItem::NetListItem (const juce::String& typeName, InstController* ownerToUse, juce::uint32 flags)
    : owner (ownerToUse), name (typeName), modelFlags (flags)
{
}

NetListItem::~NetListItem()
{
    // The panel goes first, while the type's images are still held. The release matches the
    // acquire in adoptLayout(), which an item without a layout never made.
    panel.reset();
    if (loaded)
        TypeImageNodes::release (name);
}

void NetListItem::loadLayout()
{
    if (loaded)
        return;

    // The archive is named after the type; AppPaths refuses a name that would lead out of the
    // model's resource folder (the name comes from a catalogue file).
    const auto archive = AppPaths::getModelArchivePath (modelFlags, name);
    // Leaves the item unloaded without a log entry.
    if (name.isEmpty() || archive == juce::File())
        return;

    const auto member = archive.getChildFile (layoutFileName);
    auto read = juce::Result::ok();
    // A failed read leaves loaded false, so the next call tries again.
    if (auto parsed = ParsedLayouts::get (member, read))
    {
        adoptLayout (std::move (parsed));
        return;
    }

    // The type is then shown without its controls; the log says once which file is at fault.
    ProblemLog::writeOnce (member.getFullPathName(), "Effect-type layout skipped, the type's controls are not shown: "
                                                     + member.getFullPathName() + " (" + read.getErrorMessage() + ")");
}

bool NetListItem::loadLayoutFromText (const juce::String& layoutText)
{
    // True here means that a layout is present; the new text is not looked at.
    if (loaded)
        return true;

    auto parsed = ParsedLayout::fromText (layoutText);
    if (parsed == nullptr)
        return false;

    adoptLayout (std::move (parsed));
    return true;
}

void NetListItem::adoptLayout (std::shared_ptr<const ParsedLayout> parsed)
{
    rules.clear();
    controlCount = 0;
    forEachChildNamed (YXMLDocument::getChildByPath (parsed->root, "Ctrls"), "Ctrl", [this] (const juce::XmlElement& ctrl)
    {
        // A control without "prm" counts as parameter 0.
        const int prm = parseLeadingInt (ctrl.getStringAttribute ("prm", "0"));
        forEachChildNamed (YXMLDocument::getChildByPath (&ctrl, "SetWhenEdited"), "WillSet",
                           [this, prm] (const juce::XmlElement& willSet)
        {
            rules.push_back ({ prm,
                               YXMLDocument::getIntByPath ("Prm", &willSet, -1),
                               YXMLDocument::getIntByPath ("To", &willSet, 0) });
        });
        ++controlCount;
    });

    // Must be read before the move, which empties parsed. The shared pointer in layout then keeps
    // this root alive.
    layoutRoot = parsed->root;
    layout = std::move (parsed);

    TypeImageNodes::acquire (name);
    loaded = true;
}

juce::Image* NetListItem::getBackgroundImage()
{
    loadLayout();
    if (layoutRoot == nullptr)
        return nullptr;

    juce::String imageName;
    YXMLDocument::getTextByPath (imageName, layoutRoot, "Total/BkgdImg/Img");
    if (imageName.isEmpty())
        return nullptr;
    return TypeImageNodes::loadImage (name, imageName, modelFlags);
}

void NetListItem::release()
{
    // The item may be gone after this call, so the caller must not use its pointer again. Deleting
    // itself requires an item created with new.
    if (--referenceCount <= 0)
        delete this;
}
} // namespace T913
