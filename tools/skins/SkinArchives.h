#pragma once

#include "base/ArchiveWriter.h"

#include <juce_core/juce_core.h>

// Archive helpers of the skin tools: taking over what an archive already holds, writing only
// archives whose bytes change, and pointing the program's paths at an install folder.
namespace T913::Skins
{
/** Adds every member of an existing archive to `writer`: the files at its top and those in its
    "resource" folder (the only folder the skin loader walks). A missing archive adds nothing. */
juce::Result addExistingMembers (const juce::File& archive, ArchiveWriter& writer);

/** Writes the archive unless the file already holds exactly these bytes; `written` tells which. */
juce::Result writeIfChanged (const ArchiveWriter& writer, const juce::File& target, bool& written);

/** Makes AppPaths find the install folder `folder` (through TWEAKPASS_INSTALL_DIR); false when it
    is not a folder with "resources" in it. */
bool useInstallFolder (const juce::File& folder);
} // namespace T913::Skins
