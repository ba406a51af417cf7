/*
 * Paints an effect type's panel into a still image once and shows that image as a tile.
 * makePicture does the costly work: it takes the type library, asks for its panel, paints it and
 * adds a reduced copy when the height limit is exceeded. The constructor takes the result over and
 * places the caption, so the caption must be in the picture before the tile is built. A picture
 * that could not be completed takes the same path and gives a tile without an image.
 */
#include "editor/ModuleComponent.h"

#include "editor/TypeLibUI.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"
#include "guiservices/LocalizeManager.h"

namespace T913
{
// Defined here because the header only forward-declares TypeLib, and deleting the unique_ptr
// member needs the complete type.
ModuleComponent::Picture::Picture() = default;
ModuleComponent::Picture::~Picture() = default;   // the library deletes its panel

std::unique_ptr<ModuleComponent::Picture> ModuleComponent::makePicture (const juce::String& typeName,
                                                                        juce::uint32 modelFlags, int maxHeight)
{
    auto p = makePicture (std::make_unique<TypeLib> (typeName, nullptr, false, true, modelFlags), maxHeight);
    // The name asked for replaces the one read from the library, so getTypeName gives what the
    // caller passed.
    p->typeName = typeName;
    return p;
}

std::unique_ptr<ModuleComponent::Picture> ModuleComponent::makePicture (std::unique_ptr<TypeLib> library, int maxHeight)
{
    auto p = std::make_unique<Picture>();
    p->library = std::move (library);
    // The early returns hand back a partly filled picture, not null, so callers may use the result
    // unchecked.
    if (p->library == nullptr)
        return p;
    p->typeName = p->library->getName();
    p->panel = getTypeUI (*p->library);
    if (p->panel == nullptr || ! p->library->isLoaded())
        return p;

    p->panel->setPosition (0, 0);
    const auto size = p->panel->getBounds();
    if (size.isEmpty())
        return p;

    // Software images: the worker draws them, the message thread shows them.
    p->picture = juce::Image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (p->picture);
        p->panel->paint (g);
    }

    if (maxHeight > 0 && maxHeight < size.getHeight())
    {
        // A 400 x 300 panel with maxHeight 150 gives f = 0.5 and a 200 x 150 tile; fractions are
        // cut off.
        const double f = (double) maxHeight / size.getHeight();
        p->scaledSize = { (int) (size.getWidth() * f), (int) (size.getHeight() * f) };
        if (! p->scaledSize.isEmpty())
        {
            p->scaledPicture = juce::Image (juce::Image::ARGB, p->scaledSize.getWidth(), p->scaledSize.getHeight(), true,
                                            juce::SoftwareImageType());
            juce::Graphics g (p->scaledPicture);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (p->picture, p->scaledSize.toFloat(), juce::RectanglePlacement::centred);
        }
        p->scaled = true;
    }
    return p;
}

ModuleComponent::ModuleComponent (std::unique_ptr<Picture> p) : picture (std::move (p))
{
    // The getters and paint use picture without a null check.
    if (picture == nullptr)
        picture = std::make_unique<Picture>();
    setInterceptsMouseClicks (false, false);   // the chooser hit-tests its tiles itself
    setOpaque (false);

    // The caption sits in the right part of the type strip, left of its chevron, at the tile's
    // scale.
    if (picture->panel != nullptr && picture->caption.isNotEmpty() && picture->picture.isValid())
    {
        const auto strip = picture->panel->getTypeChangeArea().toFloat();
        const float f = picture->scaled ? (float) picture->scaledSize.getHeight() / (float) picture->picture.getHeight() : 1.0f;
        // A strip at x 10 and 200 wide gives a caption from x 90, 100 wide, ending 20 before the
        // strip's right edge; all of it is then multiplied by f.
        captionArea = juce::Rectangle<float> (strip.getX() + strip.getWidth() * 0.4f, strip.getY(),
                                              strip.getWidth() * 0.6f - 20.0f, strip.getHeight()) * f;
        captionFont = LocalizeManager::getInstance()->getFont ("Editor/TypeChg");
        captionFont.setHeight (juce::jmin (12.0f, strip.getHeight() * 0.55f) * f);
    }
}

ModuleComponent::ModuleComponent (const juce::String& typeName, juce::uint32 modelFlags, int maxHeight)
    : ModuleComponent (makePicture (typeName, modelFlags, maxHeight))
{
}

ModuleComponent::~ModuleComponent() = default;

juce::Rectangle<int> ModuleComponent::getPreferredBounds() const
{
    if (picture->scaled)
        return picture->scaledSize.withPosition (0, 0);
    return picture->panel != nullptr ? picture->panel->getBounds().withPosition (0, 0) : juce::Rectangle<int>();
}

void ModuleComponent::fitSize()
{
    setSize (getPreferredBounds().getWidth(), getPreferredBounds().getHeight());
}

void ModuleComponent::paint (juce::Graphics& g)
{
    const auto& image = picture->scaled ? picture->scaledPicture : picture->picture;
    if (image.isValid())
        g.drawImageAt (image, 0, 0);
    if (! captionArea.isEmpty())
    {
        g.setColour (juce::Colour (0xffc8ccd2));
        g.setFont (captionFont);
        g.drawFittedText (picture->caption, captionArea.toNearestInt(), juce::Justification::centredRight, 1, 0.8f);
    }
}
} // namespace T913
