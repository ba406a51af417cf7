// tp_skin_sheets: one contact sheet per model folder, for looking at the skin as a whole.
//
//   tp_skin_sheets <install folder> <output folder> [<model folder> ...]
//
// Every effect-type layout of the folder is drawn as the chain view would first show it: the
// background, then each control's first frame at its place (a slider's thumb at the bottom of its
// travel), all images read through the skin loader from the install folder's archives. The units
// are set side by side in rows, each with its type name under it, into <output>/<folder>.png. An
// image that cannot be had is marked by a red cross, so gaps show at a glance.

#include "tools/skins/SkinArchives.h"
#include "tools/skins/SkinPlan.h"

#include "base/YXMLDocument.h"
#include "typelib/TypeLib.h"
#include "imagecache/FlyWeight.h"
#include "imagecache/SkinImage.h"
#include "base/WholeFileWriter.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
using namespace T913;

constexpr int sheetWidth = 1800;
constexpr int gap = 18;
constexpr int captionHeight = 18;

struct Tile
{
    juce::Image image;
    juce::String caption;
};

void markMissing (juce::Graphics& g, juce::Rectangle<int> r)
{
    g.setColour (juce::Colours::red);
    g.drawRect (r, 2);
    g.drawLine ((float) r.getX(), (float) r.getY(), (float) r.getRight(), (float) r.getBottom(), 2.0f);
    g.drawLine ((float) r.getRight(), (float) r.getY(), (float) r.getX(), (float) r.getBottom(), 2.0f);
}

/** Draws the top-left part of `image` that fits the rectangle, as a drawn control does. */
void drawPart (juce::Graphics& g, const juce::Image* image, juce::Rectangle<int> r)
{
    if (image == nullptr)
    {
        markMissing (g, r);
        return;
    }
    const int w = juce::jmin (r.getWidth(), image->getWidth());
    const int h = juce::jmin (r.getHeight(), image->getHeight());
    g.drawImage (*image, r.getX(), r.getY(), w, h, 0, 0, w, h);
}

Tile drawLayout (TypeLib& lib, juce::uint32 flags, const juce::StringPairArray& displayNames)
{
    auto* root = lib.getLayoutRoot();
    auto* background = lib.getBackgroundImage();
    int width = YXMLDocument::getIntByPath ("Total/Width", root, 0);
    int height = YXMLDocument::getIntByPath ("Total/Height", root, 0);
    if (width <= 0)  width = background != nullptr ? background->getWidth() : 120;
    if (height <= 0) height = background != nullptr ? background->getHeight() : 120;

    Tile tile;
    tile.image = juce::Image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (tile.image);
    drawPart (g, background, tile.image.getBounds());

    Skins::forEachControl (lib, [&] (const CtrlSetup& s)
    {
        if (s.img.isEmpty())
            return;
        const juce::Rectangle<int> r (s.x, s.y, s.width, s.height);
        if (s.type == "Slider" || s.type == "LedSlider")
        {
            auto* thumb = loadSkinImage (lib.getName(), s.type == "Slider" ? s.img : Skins::frameName (s.img, 0), flags);
            const int th = s.sliderThumbHeight > 0 ? s.sliderThumbHeight : (thumb != nullptr ? thumb->getHeight() : 14);
            drawPart (g, thumb, r.withTop (r.getBottom() - th - 1).withHeight (th));
        }
        else
        {
            drawPart (g, loadSkinImage (lib.getName(), Skins::frameName (s.img, 0), flags), r);
        }
    });

    tile.caption = lib.getName();
    if (displayNames.containsKey (lib.getName()))
        tile.caption << "  (" << displayNames[lib.getName()] << ")";
    return tile;
}

juce::Image compose (const std::vector<Tile>& tiles, const juce::String& title)
{
    // Flow the tiles into rows, then draw them.
    struct Placed { const Tile* tile; juce::Point<int> at; };
    std::vector<Placed> placed;
    int x = gap, y = gap + 30, rowHeight = 0;
    for (auto& t : tiles)
    {
        if (x > gap && x + t.image.getWidth() > sheetWidth - gap)
        {
            x = gap;
            y += rowHeight + captionHeight + gap;
            rowHeight = 0;
        }
        placed.push_back ({ &t, { x, y } });
        x += juce::jmax (t.image.getWidth(), 150) + gap;
        rowHeight = juce::jmax (rowHeight, t.image.getHeight());
    }

    juce::Image sheet (juce::Image::RGB, sheetWidth, y + rowHeight + captionHeight + gap, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff121315));
    g.setColour (Skins::Palette::text);
    g.setFont (Skins::labelFont (18.0f));
    g.drawText (title, gap, 8, sheetWidth - 2 * gap, 24, juce::Justification::centredLeft);
    g.setFont (Skins::labelFont (11.0f, false));
    for (auto& p : placed)
    {
        g.drawImageAt (p.tile->image, p.at.x, p.at.y);
        g.setColour (Skins::Palette::textDim);
        g.drawFittedText (p.tile->caption, p.at.x, p.at.y + p.tile->image.getHeight() + 2,
                          juce::jmax (p.tile->image.getWidth(), 150), captionHeight - 4, juce::Justification::centredLeft, 1, 0.8f);
    }
    return sheet;
}

bool writePng (const juce::Image& image, const juce::File& target)
{
    juce::MemoryOutputStream png;
    return juce::PNGImageFormat().writeImageToStream (image, png)
        && writeFileWhole (target, png.getData(), png.getDataSize()).wasOk();
}

int run (const juce::File& install, const juce::File& output, const juce::StringArray& wanted)
{
    if (! Skins::useInstallFolder (install))
    {
        std::cerr << "tp_skin_sheets: " << install.getFullPathName() << " has no resources folder\n";
        return 1;
    }
    if (! output.createDirectory())
    {
        std::cerr << "tp_skin_sheets: cannot make " << output.getFullPathName() << "\n";
        return 1;
    }
    for (auto& folder : Skins::modelFolders())
    {
        if (! wanted.isEmpty() && ! wanted.contains (folder.name, true))
            continue;
        const auto names = Skins::readDisplayNames (folder);
        std::vector<Tile> tiles;
        Skins::forEachLayout (folder, [&] (TypeLib& lib) { tiles.push_back (drawLayout (lib, folder.flags, names)); });
        const auto target = output.getChildFile (folder.name + ".png");
        const auto title = folder.name + ": " + juce::String ((int) tiles.size()) + " layouts";
        if (! writePng (compose (tiles, title), target))
        {
            std::cerr << "tp_skin_sheets: cannot write " << target.getFullPathName() << "\n";
            return 1;
        }
        std::cout << target.getFullPathName() << " (" << tiles.size() << " layouts)\n";
    }
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 3)
    {
        std::cerr << "usage: tp_skin_sheets <install folder> <output folder> [<model folder> ...]\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray wanted;
    for (int i = 3; i < argc; ++i)
        wanted.add (argv[i]);
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto result = run (cwd.getChildFile (argv[1]), cwd.getChildFile (argv[2]), wanted);
    T913::FlyWeight::deleteInstance();
    return result;
}
