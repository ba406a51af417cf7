#include "typelib/NetListItem.h"

#include "base/AppPaths.h"
#include "base/ArchiveReader.h"
#include "base/ProblemLog.h"
#include "base/TextHelpers.h"
#include "typelib/TypeImageNodes.h"

#include <limits>

namespace T913
{
namespace
{
constexpr const char* layoutFileName = "EfxType.xml";

/** The child elements of `parent` with the tag (ignoring case), in document order. */
template <typename Fn>
void forEachChildNamed (const juce::XmlElement* parent, const char* tag, Fn&& fn)
{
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
    if (name.isEmpty() || archive == juce::File())
        return;

    // The member's bytes become text as JUCE reads a file: text that is not valid UTF-8 is taken
    // as Windows-1252. (Decoding bad UTF-8 as UTF-8 garbles the text past the bad bytes.)
    const auto member = archive.getChildFile (layoutFileName);
    juce::MemoryBlock block;
    auto read = AppPaths::readArchiveBytes (member, block);
    if (read.wasOk() && block.getSize() > (size_t) std::numeric_limits<int>::max())
        read = juce::Result::fail ("too large");
    if (read.wasOk() && ! loadLayoutFromText (textFromBytes (block.getData(), block.getSize())))
        read = juce::Result::fail ("not well-formed XML");

    // The type is then shown without its controls; the log says once which file is at fault.
    if (read.failed())
        ProblemLog::writeOnce (member.getFullPathName(), "Effect-type layout skipped, the type's controls are not shown: "
                                                         + member.getFullPathName() + " (" + read.getErrorMessage() + ")");
}

bool NetListItem::loadLayoutFromText (const juce::String& layoutText)
{
    if (loaded)
        return true;

    auto document = std::make_unique<YXMLDocument> (layoutText);
    auto* root = document->getDocumentElement();
    if (root == nullptr)
        return false;

    rules.clear();
    controlCount = 0;
    forEachChildNamed (YXMLDocument::getChildByPath (root, "Ctrls"), "Ctrl", [this] (const juce::XmlElement& ctrl)
    {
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

    layoutDocument = std::move (document);
    layoutRoot = root;

    TypeImageNodes::acquire (name);
    loaded = true;
    return true;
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
    if (--referenceCount <= 0)
        delete this;
}
} // namespace T913
