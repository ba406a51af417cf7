#pragma once

#include "core/CatalogueAccessors.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchConverter.h"
#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "platform/PlatformEnv.h"
#include "support/CapturingLogger.h"
#include "support/TestHelpers.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <optional>

namespace tptest
{
/** A scratch install folder holding a copy of tests/data/records/install (small catalogues,
    conversion tables, firmware lists and a few effect layouts), with the catalogues loaded from
    it and every cached table forgotten. */
class PatchInstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        install = makeScratchFolder ("records-install");
        ASSERT_TRUE (testDataFolder().getChildFile ("records/install").copyDirectoryTo (install));
        useInstall (install);
    }

    void TearDown() override
    {
        env.reset();
        T913::AppPaths::resetInstallFolderCache();
        T913::resetConversionTables();
        loadCatalogues();
    }

    /** Points the program at another install folder and reloads everything read from it. */
    void useInstall (const juce::File& folder)
    {
        env.reset();
        env.emplace (T913::platform::kInstallDirVariable, folder.getFullPathName());
        T913::AppPaths::resetInstallFolderCache();
        T913::resetConversionTables();
        loadCatalogues();
    }

    static void loadCatalogues()
    {
        for (auto flags : { T913::kModelR4Ko, T913::kModelR6, T913::kModelL6, T913::kModelR9, T913::kModelR6Q })
            if (auto* loader = T913::getModuleNameLoader (flags))
                loader->load (nullptr);
    }

    juce::File resourceFile (const char* model, const char* name) const
    {
        return install.getChildFile ("resources").getChildFile (model).getChildFile (name);
    }

    juce::File install;
    std::optional<ScopedEnv> env;
};

} // namespace tptest
