/*
 * Keeps images in a tree of named nodes reached by slash-separated paths, with a reference count
 * on each node. A node's children are a mix of further nodes and image leaves, told apart by
 * dynamic_cast. acquireNode makes what is missing on the path and counts a user; releaseNode
 * uncounts one and drops the node when none is left. One re-entrant lock guards the tree and the
 * instance, which lets these functions call each other while holding it.
 */
#include "imagecache/FlyWeight.h"

namespace T913
{
namespace
{
using ImageLeaf = FlyWeightObj<juce::Image>;

FlyWeight* instance = nullptr;
// Guards against re-entry: a getInstance call made on the same thread while the constructor runs
// passes the lock and gets null instead of starting a second instance.
bool creatingInstance = false;
} // namespace

FlyWeightNode::FlyWeightNode (const juce::String& nodeName, FlyWeightNode* parentNode)
    : FlyWeightNodeBase (nodeName), parent (parentNode)
{
}

FlyWeightNode::~FlyWeightNode()
{
    const juce::ScopedLock sl (FlyWeight::getLock());

    for (int i = children.size(); --i >= 0;)
        children.remove (i);
}

// The caller holds the lock. Nodes fail the cast, so a node and an image may share a name.
int FlyWeightNode::indexOfImage (const juce::String& imageName) const
{
    for (int i = 0; i < children.size(); ++i)
        if (auto* leaf = dynamic_cast<ImageLeaf*> (children.getUnchecked (i));
            leaf != nullptr && leaf->getName() == imageName)
            return i;

    return -1;
}

// Null when there is no such image. The pointer outlives the lock taken here but belongs to the
// leaf, so it must not be used after the image is replaced or its node removed.
juce::Image* FlyWeightNode::getImage (const juce::String& imageName) const
{
    const juce::ScopedLock sl (FlyWeight::getLock());
    const auto index = indexOfImage (imageName);
    return index >= 0 ? static_cast<ImageLeaf*> (children.getUnchecked (index))->getObject() : nullptr;
}

// For a new name indexOfImage gives -1, which remove ignores, so the same two steps add or
// replace.
void FlyWeightNode::putImage (const juce::String& imageName, std::unique_ptr<juce::Image> image)
{
    const juce::ScopedLock sl (FlyWeight::getLock());

    // Only an image leaf is replaced: a folder node of the same name is left alone.
    children.remove (indexOfImage (imageName));
    children.add (new ImageLeaf (imageName, std::move (image)));
}

int FlyWeightNode::getReferenceCount() const
{
    const juce::ScopedLock sl (FlyWeight::getLock());
    return referenceCount;
}

int FlyWeightNode::getNumChildren() const
{
    const juce::ScopedLock sl (FlyWeight::getLock());
    return children.size();
}

// The caller holds the lock. Image leaves of the same name are skipped.
FlyWeightNode* FlyWeightNode::findChildNode (const juce::String& childName) const
{
    for (auto* child : children)
        if (auto* node = dynamic_cast<FlyWeightNode*> (child); node != nullptr && node->getName() == childName)
            return node;

    return nullptr;
}

FlyWeight::FlyWeight() : root (std::make_unique<FlyWeightNode> ("K5RVRoot", nullptr)) {}

FlyWeight::~FlyWeight()
{
    const juce::ScopedLock sl (getLock());
    // Done in the body because the lock is released before members are destroyed.
    root.reset();
}

juce::CriticalSection& FlyWeight::getLock() noexcept
{
    static juce::CriticalSection lock;
    return lock;
}

FlyWeight* FlyWeight::getInstance()
{
    const juce::ScopedLock sl (getLock());

    if (instance == nullptr && ! creatingInstance)
    {
        creatingInstance = true;
        instance = new FlyWeight();
        creatingInstance = false;
    }

    return instance;
}

void FlyWeight::deleteInstance()
{
    const juce::ScopedLock sl (getLock());
    // The pointer is cleared before the destructor runs; with no instance this deletes null, which
    // does nothing.
    delete std::exchange (instance, nullptr);
}

// Creates each missing node on the way, so it does not return null: "a/b" leads from the root to
// "a" and then "b", while "a//b" has a node with an empty name in between.
FlyWeightNode* FlyWeight::findNode (const juce::String& path)
{
    const juce::ScopedLock sl (getLock());

    juce::StringArray pieces;
    pieces.addTokens (path, "/", {});

    // Empty pieces are kept, and an empty path is one empty piece, so the root is never found.
    if (pieces.isEmpty())
        pieces.add ({});

    auto* current = root.get();

    for (auto& piece : pieces)
    {
        auto* next = current->findChildNode (piece);

        if (next == nullptr)
            next = static_cast<FlyWeightNode*> (current->children.add (new FlyWeightNode (piece, current)));

        current = next;
    }

    return current;
}

FlyWeightNode* FlyWeight::acquireNode (const juce::String& path)
{
    const juce::ScopedLock sl (getLock());
    auto* node = findNode (path);
    // Only the last node of the path is counted, not those above it.
    ++node->referenceCount;
    return node;
}

void FlyWeight::releaseNode (const juce::String& path)
{
    const juce::ScopedLock sl (getLock());
    auto* node = findNode (path);

    // The node goes together with the nodes and images under it, whatever their own counts. Its
    // parent stays, even if it is now empty.
    if (--node->referenceCount <= 0)
        node->parent->children.removeObject (node);   // findNode never returns the root
}
} // namespace T913
