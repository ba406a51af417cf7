#pragma once

// What the chain and floor tests share: the parameter-change frames a pedal received, the R9
// patch they start from and the fixture that points the install folder at the build tree's.
#include "core/EditBuf.h"
#include "base/AppPaths.h"
#include "base/YXMLDocument.h"
#include "editor/TypeLibUI.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"
#include "platform/PlatformEnv.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tpeditor
{
/** The parameter-change frames (0x31) among the lines of a pedal's frame log, in order. */
inline juce::StringArray paramChangeLines (const juce::StringArray& frameLog)
{
    juce::StringArray out;
    for (auto& line : frameLog)
        if (line.startsWith ("in F0") && line.contains (" 31 "))
            out.add (line);
    return out;
}

/** The R9 patch on `base` with nine units switched on with these effects, the three assignments
    (1, 2) 3..8, (3, 5) 10..90, input volume 5..60, the foot switch on the given unit and the
    highlight mask. */
inline T913::EditBuf r9PatchWith (T913::EditBuf patch, const int (&effects)[9], int pedalPosition, int highlightMask)
{
    for (int u = 0; u < 9; ++u)
    {
        patch.grid[u][0] = 1;
        patch.grid[u][1] = effects[u];
    }
    patch.grid[9][3] = 3;  patch.grid[9][4] = 1;
    patch.grid[9][5] = 0x12;  patch.grid[9][6] = 3;   patch.grid[9][7] = 8;
    patch.grid[10][2] = 0x35; patch.grid[10][3] = 10; patch.grid[10][4] = 90;
    patch.grid[10][5] = 0xA0; patch.grid[10][6] = 5;  patch.grid[10][7] = 60;
    patch.grid[10][8] = highlightMask;
    patch.grid[11][2] = pedalPosition;
    return patch;
}

/** A model's folder in the install folder and its model flags. */
struct InstalledModel
{
    const char* folder;
    juce::uint32 flags;
};

inline void PrintTo (const InstalledModel& c, std::ostream* os) { *os << c.folder; }

/** Every model whose layouts the build tree's install folder holds, one of each family. */
inline const std::vector<InstalledModel>& installedModels()
{
    static const std::vector<InstalledModel> models { { "R4Ko", 0x001 }, { "R6", 0x004 }, { "L6", 0x040 },
                                                      { "R9", 0x080 }, { "R6Q", 0x100 } };
    return models;
}

/** Builds the unit panel of every layout with controls that the build tree's install folder
    holds for a model and hands it to `check` (library, panel); `panels` counts them. */
template <typename Check>
void forEachInstalledPanel (const InstalledModel& model, int& panels, Check&& check)
{
    const auto folder = juce::File (TP_BUILD_INSTALL_DIR).getChildFile ("resources").getChildFile (model.folder);
    for (auto& archive : folder.findChildFiles (juce::File::findFiles, false, "*.yrc"))
    {
        auto* library = new T913::TypeLib (archive.getFileNameWithoutExtension(), nullptr, false, true, model.flags);
        library->addRef();
        if (library->isLoaded() && T913::YXMLDocument::getChildByPath (library->getLayoutRoot(), "Ctrls") != nullptr)
        {
            SCOPED_TRACE (library->getName().toStdString());
            auto* panel = T913::getTypeUI (*library);
            if (panel == nullptr)
            {
                library->release();
                FAIL() << "no panel";
            }
            check (*library, *panel);
            ++panels;
        }
        library->release();
    }
}

/** A test on each case of Param with the install folder pointed at the build tree's. */
template <typename Param>
class BuiltInstallTest : public ::testing::TestWithParam<Param>
{
protected:
    tptest::ScopedEnv env { T913::platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR };
    void SetUp() override      { T913::AppPaths::resetInstallFolderCache(); }
    void TearDown() override   { T913::AppPaths::resetInstallFolderCache(); }
};
} // namespace tpeditor
