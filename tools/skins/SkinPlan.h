#pragma once

#include "tools/skins/SkinPainter.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace T913
{
class TypeLib;
struct CtrlSetup;
}

// Which skin images the install tree needs, where each goes and what it shows. The list is read
// from the effect-type layouts that are already in the install tree (every "<Type>.yrc" of a model
// folder that holds an "EfxType.xml"), through the editor's own layout reader, so whatever a
// layout names gets drawn: a control's frames with the count its kind shows, a slider's thumb,
// the background, the pictures of an image table. Images named "Common:..." go to every common
// archive that a model of the folder reads; other names go into the type's own archive. The
// patch-level knobs of the total panels are added from a fixed table.
//
// Paths come from AppPaths, so the install folder must be set (TWEAKPASS_INSTALL_DIR) before use.
namespace T913::Skins
{
/** One resource folder of the install tree and the models that read it. */
struct ModelFolder
{
    juce::String name;                 // "R4Ko", "R6", "L6", "R9", "R6Q"
    juce::uint32 flags = 0;            // the first model of the folder
    juce::StringArray commonFolders;   // the common image folders its models read, no repeats
};

/** The five resource folders, in model-flag order. */
std::vector<ModelFolder> modelFolders();

/** A total panel's patch-level knob: archive folder, model and frame size (square). */
struct PatchLevelKnob
{
    const char* folder;
    juce::uint32 flags;
    int size;
};

const std::vector<PatchLevelKnob>& patchLevelKnobs();

/** Frames in a patch-level knob folder: "Knob00" to "Knob48". */
inline constexpr int patchLevelFrames = 49;

/** Calls `visit` for every effect-type layout of the folder, in file-name order, with the type
    library loaded and every control set up. */
void forEachLayout (const ModelFolder& folder, const std::function<void (TypeLib&)>& visit);

/** Calls `visit` for every control of a loaded layout, in document order, set up as the editor
    sets it up. */
void forEachControl (TypeLib& lib, const std::function<void (const CtrlSetup&)>& visit);

/** The display names of a folder's catalogue ("Module.xml"), by type name. */
juce::StringPairArray readDisplayNames (const ModelFolder& folder);

/** What one image shows. Equal keys draw equal pixels. */
struct ImageDesign
{
    enum class Look { knob, led, footSwitch, toggle, key, sliderThumb, stepDisplay, meter, valueImage, background };
    Look look = Look::knob;
    int width = 0, height = 0;
    float fraction = 0.0f;             // knob, meter
    bool on = false;                   // led, toggle, key, foot switch
    int ledState = -1;                 // slider thumb: -1 no LED
    juce::Colour accent;
    juce::String text;                 // key label, display text, value-image name
    BackgroundDesign background;

    juce::String key() const;
    juce::Image paint() const;
};

/** One archive member to write. */
struct PlannedImage
{
    juce::File archive;
    juce::String member;               // "resource/KnobL_Cool00.png"
    ImageDesign design;
};

struct SkinPlan
{
    std::vector<PlannedImage> images;
    /** Archives written from scratch (common and patch-level folders): present even when empty. */
    juce::Array<juce::File> ownArchives;
    /** Type archives that receive images beside their layout. */
    juce::Array<juce::File> typeArchives;
    juce::StringArray warnings;
    int layoutCount = 0;
};

/** Reads every layout below the install folder's resources and plans the images. */
SkinPlan makePlan();

/** The archive member of a skin image, as the skin loader names it: ".png" added to a name
    without a ".". */
juce::String memberNameFor (const juce::String& imageName);

/** The name of frame `k` of an image prefix: the prefix and k as "%02d". */
juce::String frameName (const juce::String& prefix, int k);
} // namespace T913::Skins
