#pragma once

#include "base/ModelTables.h"

#include <vector>

namespace T913
{
/** A model folder of the online library: the display check that shows it, the model flags of
    the folder and the model code of its key. */
struct OnlineFolderRow
{
    juce::uint32 checkBit;
    juce::uint32 folderFlags;
    const char* code;
};

/** A model whose pedal the tree reads as another model's when it chooses the pedal for a group. */
struct PedalStandIn
{
    juce::uint32 model;     // the pedal's own model bit
    juce::uint32 readAs;    // the model it is read as
};

/** What the library tree knows of one model family, each fact named for what it means. Each
    family defines its own in a file of its own, named after the family; LibraryTreeFamilies.cpp
    lists them. Constant data; any thread. */
struct LibraryTreeFamily
{
    ModelLayout layout;
    /** The family's folders in the online library; a model without one keeps its patch sets in
        another's folder. */
    std::vector<OnlineFolderRow> onlineFolders;
    std::vector<PedalStandIn> pedalStandIns;
};

/** Every family of the tree, in the model-bit order of their first models. */
const std::vector<const LibraryTreeFamily*>& libraryTreeFamilies();

/** The online library's model folders of every family, in the order shown (display-check bit
    order). */
const std::vector<OnlineFolderRow>& onlineModelFolders();

/** The flags with each stand-in model read as the model it stands in for. */
juce::uint32 readPedalStandIns (juce::uint32 modelFlags) noexcept;

/** The stand-ins of every family, in family order. */
const std::vector<PedalStandIn>& pedalStandIns();
} // namespace T913
