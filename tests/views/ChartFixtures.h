#pragma once

// Shared by the chart tests: an install folder with the catalogues loaded and the chart tables
// forgotten, and patches built from type names.
#include "core/CatalogueAccessors.h"
#include "core/ChartValues.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchData.h"
#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "platform/PlatformEnv.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace tpchart
{
/** Makes a folder the program's install folder for the object's lifetime, loads the five
    catalogues from it and forgets the chart tables on entry and on exit. */
class ScopedInstall
{
public:
    explicit ScopedInstall (const juce::File& folder = juce::File (TP_BUILD_INSTALL_DIR))
        : env (T913::platform::kInstallDirVariable, folder.getFullPathName())
    {
        reload();
    }

    ~ScopedInstall()
    {
        T913::deleteAllModuleNameLoaders();
        T913::ChartTables::reset();
        T913::AppPaths::resetInstallFolderCache();
    }

    static void reload()
    {
        T913::AppPaths::resetInstallFolderCache();
        T913::deleteAllModuleNameLoaders();
        T913::ChartTables::reset();
        for (auto flags : { T913::kModelR4Ko, T913::kModelR6, T913::kModelL6, T913::kModelR9, T913::kModelR6Q })
            T913::getModuleNameLoader (flags)->load (nullptr);
    }

private:
    tptest::ScopedEnv env;
    JUCE_DECLARE_NON_COPYABLE (ScopedInstall)
};

/** A patch of the model whose listed units are on with the named types: (unit, type name) for
    the table-driven families, where the unit's cell 1 gets the type's effect number, and
    (module, type name) for the R4 family, where it gets the type's position in its unit. A name
    the catalogue does not hold fails the test. */
inline T913::PatchData patchOf (juce::uint32 flags, std::initializer_list<std::pair<int, const char*>> units,
                                const juce::String& name = {})
{
    T913::PatchData patch;
    patch.modelFlags = flags;
    patch.editBuf.name = name;
    const bool r4 = (flags & T913::kModelsR4) != 0;
    auto* catalogue = T913::getModuleNameLoader (flags);
    for (auto& [unit, typeName] : units)
    {
        auto* node = catalogue != nullptr ? catalogue->getUnit (r4 ? unit - 1 : 0) : nullptr;
        const int type = node != nullptr ? node->typeNames.indexOf (typeName) : -1;
        EXPECT_GE (type, 0) << typeName;
        patch.editBuf.setCell (unit, 0, 1);
        patch.editBuf.setCell (unit, 1, r4 ? type : T913::effectNumberOfType (flags, type));
    }
    return patch;
}
} // namespace tpchart
