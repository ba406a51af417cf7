#pragma once

#include "base/YXMLDocument.h"
#include "typelib/TypePanelBase.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace juce
{
class Image;
}

namespace T913
{
class InstController;
struct ParsedLayout;

/** One "WillSet" rule of a layout: editing a parameter sets another one to a value. Read and kept
    with the type; nothing in the program applies them. */
struct SetWhenEditedRule
{
    int editedParam = 0;
    int targetParam = -1;
    int targetValue = 0;
};

/** Base of an effect-type library: the type's name, its parsed layout file "EfxType.xml" and a
    reference count. The parameter operations are declared here with neutral answers; TypeLib
    gives them their meaning.

    No lock of its own: the callers serialise uses from the message thread, the chain-drawing
    thread and the MIDI input thread. */
class NetListItem
{
public:
    /** `owner` is the controller, passed on to the panel; not owned. */
    NetListItem (const juce::String& typeName, InstController* owner, juce::uint32 modelFlags);
    /** Releases the type's image-cache node when the layout was loaded. */
    virtual ~NetListItem();

    /** Reads the layout file unless it is loaded; a failure leaves it unloaded, so the next use
        tries again. */
    void loadLayout();

    /** Takes a layout file's text as loadLayout takes the file's: false when it does not parse or
        holds what the XML parser cannot take (the type stays unloaded). Nothing happens when a
        layout is loaded already. */
    bool loadLayoutFromText (const juce::String& layoutText);

    /** The background image "Total/BkgdImg/Img" from the type's image folder through the image
        cache (the cache owns it); null without a layout or an image name. */
    juce::Image* getBackgroundImage();

    const juce::String& getName() const noexcept          { return name; }
    bool isLoaded() const noexcept                         { return loaded; }
    /** Document element of the layout; null until loaded. Read-only: a layout read from the
        install is shared by every library of its type, on every thread. */
    const juce::XmlElement* getLayoutRoot() const noexcept { return layoutRoot; }
    juce::uint32 getModelFlags() const noexcept            { return modelFlags; }
    InstController* getOwner() const noexcept              { return owner; }
    int getControlCount() const noexcept                   { return controlCount; }
    const std::vector<SetWhenEditedRule>& getRules() const noexcept { return rules; }

    /** The three integer lists of the type; this program leaves them empty, the chain model
        copies their first two entries. */
    juce::Array<int> stateLists[3];

    /** The unit panel, made by the editor on first request and then kept; null until then.
        Deleted with this object (before anything else of it goes). */
    TypePanelBase* getPanel() const noexcept               { return panel.get(); }
    void setPanel (std::unique_ptr<TypePanelBase> newPanel) { panel = std::move (newPanel); }

    /** Users share one object: the last release deletes it (it must live on the heap). */
    void addRef() noexcept                                 { ++referenceCount; }
    void release();
    int getReferenceCount() const noexcept                 { return referenceCount; }

    virtual void setParamValue (int, int, bool)            {}
    virtual int getParamStep (int, bool) const             { return 0; }
    virtual int getParamMax (int) const                    { return 0; }
    virtual bool getParamDisplayText (int, juce::String&) const { return false; }
    virtual int getParamCount() const                      { return 0; }
    virtual bool getParamName (int, juce::String&) const   { return false; }
    virtual void restoreDefaults()                         {}
    virtual void tap (int, bool)                           {}
    virtual void setParamTime (int, double)                {}
    virtual bool usesImageTable (int) const                { return false; }
    virtual int getImageTableOffset (int) const            { return 0; }
    virtual void setParamMax (int, int)                    {}
    virtual void setParamInterval (int, int)               {}
    virtual void setParamOffset (int, int)                 {}
    virtual int getFirstRtmParam() const                   { return -1; }
    virtual void setTapFlag (int, bool)                    {}
    virtual bool getTapFlag (int) const                    { return false; }

protected:
    InstController* owner = nullptr;
    juce::String name;
    bool loaded = false;
    std::shared_ptr<const ParsedLayout> layout;
    const juce::XmlElement* layoutRoot = nullptr;   // owned by layout
    std::vector<SetWhenEditedRule> rules;
    juce::uint32 modelFlags = 0;
    std::unique_ptr<TypePanelBase> panel;
    int controlCount = 0;
    int referenceCount = 0;

private:
    /** Takes a parsed layout as this type's: its rules, its control count, its image node. */
    void adoptLayout (std::shared_ptr<const ParsedLayout> parsed);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NetListItem)
};
} // namespace T913
