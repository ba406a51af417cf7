#pragma once

#include <juce_core/juce_core.h>

namespace T913::platform
{
/** Stands in for the installer's registry value: the install folder of the program.

    The folder named by TWEAKPASS_INSTALL_DIR wins; otherwise the folder above the running
    executable's bin/ folder. A folder that does not exist is reported as absent (an empty File),
    never turned into a relative path. Any thread.
*/
juce::File findInstallFolder();

/** The same rule with the environment value and executable given, for tests. */
juce::File findInstallFolder (const juce::String& environmentValue, const juce::File& executable);

/** The user's Documents folder (XDG on Linux). */
juce::File getDocumentsFolder();

/** The program's file version, in the form "1,0,0,0". */
juce::String getProgramFileVersion();
} // namespace T913::platform
