#include "typelib/ParsedLayouts.h"

#include "base/ArchiveReader.h"
#include "base/TextHelpers.h"

#include <limits>
#include <mutex>
#include <unordered_map>

namespace T913
{
std::shared_ptr<const ParsedLayout> ParsedLayout::fromText (const juce::String& layoutText)
{
    auto layout = std::make_shared<ParsedLayout>();
    layout->document = std::make_unique<YXMLDocument> (layoutText);
    layout->root = layout->document->getDocumentElement();
    if (layout->root == nullptr)
        return nullptr;
    return layout;
}

namespace
{
/** What a kept layout was read from: the file holding the bytes, as it was then. */
struct Stamp
{
    juce::int64 size = -1;
    juce::int64 modified = 0;

    bool operator== (const Stamp& other) const noexcept { return size == other.size && modified == other.modified; }
};

/** The loose file at the member's path, or else the archive on the way up to it; size -1 when
    neither exists. */
Stamp stampOf (const juce::File& member)
{
    auto file = member;
    if (! file.existsAsFile())
    {
        juce::StringArray steps;
        if (! ArchiveReader::findArchiveOnPath (member, file, steps))
            return {};
    }
    return { file.getSize(), file.getLastModificationTime().toMilliseconds() };
}

struct Kept
{
    Stamp stamp;
    std::shared_ptr<const ParsedLayout> layout;
};

class Store
{
public:
    std::shared_ptr<const ParsedLayout> find (const juce::String& key, const Stamp& stamp)
    {
        const std::lock_guard<std::mutex> hold (lock);
        const auto it = kept.find (key);
        return it != kept.end() && it->second.stamp == stamp ? it->second.layout : nullptr;
    }

    /** Keeps the layout unless another thread kept one of the same stamp meanwhile; gives the
        one kept. */
    std::shared_ptr<const ParsedLayout> keep (const juce::String& key, const Stamp& stamp,
                                              std::shared_ptr<const ParsedLayout> layout)
    {
        const std::lock_guard<std::mutex> hold (lock);
        auto& slot = kept[key];
        if (slot.layout == nullptr || ! (slot.stamp == stamp))
            slot = { stamp, std::move (layout) };
        return slot.layout;
    }

private:
    std::mutex lock;
    std::unordered_map<juce::String, Kept> kept;
};

// Made on first use and kept to the end of the process: a type library made on a worker thread
// late in the program's end never finds it gone.
Store& store()
{
    static auto* s = new Store();
    return *s;
}
} // namespace

namespace ParsedLayouts
{
std::shared_ptr<const ParsedLayout> get (const juce::File& member, juce::Result& why)
{
    why = juce::Result::ok();
    const auto key = member.getFullPathName();
    const auto stamp = stampOf (member);

    if (stamp.size >= 0)
        if (auto layout = store().find (key, stamp))
            return layout;

    // The member's bytes become text as JUCE reads a file: text that is not valid UTF-8 is taken
    // as Windows-1252. (Decoding bad UTF-8 as UTF-8 garbles the text past the bad bytes.)
    juce::MemoryBlock block;
    why = AppPaths::readArchiveBytes (member, block);
    if (why.wasOk() && block.getSize() > (size_t) std::numeric_limits<int>::max())
        why = juce::Result::fail ("too large");
    if (why.failed())
        return nullptr;

    auto layout = ParsedLayout::fromText (textFromBytes (block.getData(), block.getSize()));
    if (layout == nullptr)
    {
        why = juce::Result::fail ("not well-formed XML");
        return nullptr;
    }

    // A file that was read but could not be stamped (gone meanwhile) is used once, not kept.
    return stamp.size >= 0 ? store().keep (key, stamp, std::move (layout)) : layout;
}
} // namespace ParsedLayouts
} // namespace T913
