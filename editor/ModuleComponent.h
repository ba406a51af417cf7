#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace T913
{
class TypeLib;
class TypeUI;

/** One tile of the effect-type chooser: a picture of a type's unit panel, shown at its own size
    or, when the panel is taller than the tile's maximum height, scaled down to it.

    The picture (the type library, its panel and the panel painted into an image) is made by
    makePicture on any thread, the tile building worker's in the chooser; the component itself
    is made, laid out and painted on the message thread. The tile owns its type library (and
    with it the panel). */
class ModuleComponent : public juce::Component
{
public:
    /** What a tile shows, made off the message thread. */
    struct Picture
    {
        Picture();
        ~Picture();

        juce::String typeName;
        /** The type's short name from the catalogue, written into the panel's type strip: types
            that share a panel's artwork look alike without it. */
        juce::String caption;
        std::unique_ptr<TypeLib> library;
        TypeUI* panel = nullptr;              // the library's own
        juce::Image picture;                  // the panel at its own size; null without a layout
        bool scaled = false;
        juce::Rectangle<int> scaledSize;
        juce::Image scaledPicture;

        JUCE_DECLARE_NON_COPYABLE (Picture)
    };

    /** Any thread: the type's library (no owner, layout loaded now, the model flags), its panel,
        and the panel painted into a cleared ARGB image with every control at its initial value;
        taller than maxHeight, also a copy scaled by maxHeight / height, centred. */
    static std::unique_ptr<Picture> makePicture (const juce::String& typeName, juce::uint32 modelFlags, int maxHeight);
    /** The same for a library the caller made (it passes to the picture). */
    static std::unique_ptr<Picture> makePicture (std::unique_ptr<TypeLib> library, int maxHeight);

    /** Message thread: the tile of a picture. */
    explicit ModuleComponent (std::unique_ptr<Picture> picture);
    /** Message thread: makes the picture here and then the tile. */
    ModuleComponent (const juce::String& typeName, juce::uint32 modelFlags, int maxHeight);
    ~ModuleComponent() override;

    /** The scaled size when scaled, else the panel's size. */
    void fitSize();
    /** The scaled size, or the panel's bounds (at 0, 0). */
    juce::Rectangle<int> getPreferredBounds() const;

    const juce::String& getTypeName() const noexcept       { return picture->typeName; }
    bool isScaled() const noexcept                          { return picture->scaled; }
    TypeUI* getPanel() const noexcept                       { return picture->panel; }
    const juce::Image& getPicture() const noexcept          { return picture->picture; }
    const juce::String& getCaption() const noexcept         { return picture->caption; }

    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<Picture> picture;
    juce::Rectangle<float> captionArea;
    juce::Font captionFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleComponent)
};
} // namespace T913
