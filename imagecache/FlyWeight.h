#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// The process-wide cache of decoded skin images: a small tree of named nodes below a root, one
// node per archive ("folder") name, each holding the images of that archive by image name.
// Effect-type libraries hold a counted reference on their own node so that its images are dropped
// when no library of that type is alive.
//
// Threads: the message thread and drawing threads use the cache. Every operation on the tree (find,
// acquire, release, image look-up and insertion, creation and deletion of the cache) takes the one
// cache-wide lock, FlyWeight::getLock(); it is recursive, so a caller may hold it around several
// calls. Node and image pointers handed out stay valid until their node is released to a count of
// 0 or the cache is deleted; a caller that races a release must hold the lock while it uses them.
namespace T913
{
class FlyWeightNode;

/** A named entry of the cache tree: a node or an object leaf. */
class FlyWeightNodeBase
{
public:
    explicit FlyWeightNodeBase (const juce::String& nodeName) : name (nodeName) {}
    virtual ~FlyWeightNodeBase() = default;

    const juce::String& getName() const noexcept { return name; }

private:
    const juce::String name;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlyWeightNodeBase)
};

/** A leaf that owns one cached object. */
template <typename ObjectType>
class FlyWeightObj : public FlyWeightNodeBase
{
public:
    FlyWeightObj (const juce::String& leafName, std::unique_ptr<ObjectType> objectToOwn)
        : FlyWeightNodeBase (leafName), object (std::move (objectToOwn)) {}

    ObjectType* getObject() const noexcept { return object.get(); }

private:
    std::unique_ptr<ObjectType> object;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlyWeightObj)
};

/** A folder of the cache tree. Children (nodes and image leaves mixed, names not unique) are owned
    and kept in insertion order; look-ups take the first match of the wanted kind. */
class FlyWeightNode : public FlyWeightNodeBase
{
public:
    FlyWeightNode (const juce::String& nodeName, FlyWeightNode* parentNode);

    /** Deletes the children from the last to the first. */
    ~FlyWeightNode() override;

    /** The image of the first image leaf of that name; null when there is none. The cache keeps
        owning the image. */
    juce::Image* getImage (const juce::String& imageName) const;

    /** Stores an image, taking ownership; an image leaf of the same name is deleted first. */
    void putImage (const juce::String& imageName, std::unique_ptr<juce::Image> image);

    int getReferenceCount() const;
    FlyWeightNode* getParent() const noexcept { return parent; }
    int getNumChildren() const;

private:
    friend class FlyWeight;

    FlyWeightNode* findChildNode (const juce::String& childName) const;
    int indexOfImage (const juce::String& imageName) const;

    int referenceCount = 0;
    juce::OwnedArray<FlyWeightNodeBase> children;
    FlyWeightNode* const parent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlyWeightNode)
};

/** The cache itself, created on first use. */
class FlyWeight
{
public:
    virtual ~FlyWeight();

    /** The process-wide cache, created on first use under the cache lock. */
    static FlyWeight* getInstance();

    /** Deletes the cache with every node and image; the next getInstance makes a new one. */
    static void deleteInstance();

    /** The cache-wide lock that guards the singleton and the whole tree. */
    static juce::CriticalSection& getLock() noexcept;

    /** The node for a "/"-separated path below the root (empty pieces kept), created on the way
        where missing. Never null. */
    FlyWeightNode* findNode (const juce::String& path);

    /** findNode, then the node's reference count is raised by 1. */
    FlyWeightNode* acquireNode (const juce::String& path);

    /** findNode, then the count is lowered by 1; at 0 or below the node is deleted with everything
        below it (a path never acquired is created and deleted at once). */
    void releaseNode (const juce::String& path);

    FlyWeightNode& getRoot() noexcept { return *root; }

private:
    FlyWeight();

    std::unique_ptr<FlyWeightNode> root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlyWeight)
};
} // namespace T913
