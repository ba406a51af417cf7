/*
 * Finds the install folder from an environment value or from the executable's place, and answers
 * for the Documents folder and the version text.
 */
#include "InstallLocation.h"

#include "PlatformEnv.h"
#include "ProgramVersion.h"

#include <cstdlib>

namespace T913::platform
{
juce::File findInstallFolder (const juce::String& environmentValue, const juce::File& executable)
{
    if (environmentValue.isNotEmpty())
    {
        // A value that is set but unusable gives an empty File; it does not fall back to the
        // executable's folder.
        if (! juce::File::isAbsolutePath (environmentValue))
            return {};
        const juce::File named (environmentValue);
        return named.isDirectory() ? named : juce::File();
    }

    // For /opt/demo/bin/app the result is /opt/demo; an executable outside a bin folder gives
    // none.
    const auto binFolder = executable.getParentDirectory();
    if (binFolder.getFileName() != "bin")
        return {};
    const auto install = binFolder.getParentDirectory();
    return install.isDirectory() ? install : juce::File();
}

juce::File findInstallFolder()
{
    return findInstallFolder (environmentTextOrEmpty (kInstallDirVariable),
                              juce::File::getSpecialLocation (juce::File::currentExecutableFile));
}

juce::File getDocumentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::String getProgramFileVersion()
{
    return kProgramFileVersion;
}
} // namespace T913::platform
