#pragma once

#include "TestHelpers.h"
#include "base/AppPaths.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/MessageTexts.h"

#include <memory>

namespace tptest
{
/** Makes the program read the build's install folder in the language of the locale given
    ("ja_JP.UTF-8" for Japanese, "C" for English) for the object's lifetime: the localisation and
    the cached dialog texts are read afresh on entry and again on exit. Link the shell libraries
    to use it. */
class ScopedLanguage
{
public:
    explicit ScopedLanguage (const juce::String& locale,
                             const juce::String& installFolder = TP_BUILD_INSTALL_DIR)
        : install ("TWEAKPASS_INSTALL_DIR", installFolder),
          all ("LC_ALL", locale)
    {
        reload();
    }

    ~ScopedLanguage()
    {
        T913::LocalizeManager::deleteInstance();
        T913::AppPaths::resetInstallFolderCache();
    }

    static void reload()
    {
        T913::AppPaths::resetInstallFolderCache();
        T913::LocalizeManager::deleteInstance();
        T913::MessageTexts::load();
    }

private:
    ScopedEnv install, all;
    JUCE_DECLARE_NON_COPYABLE (ScopedLanguage)
};
} // namespace tptest
