// tp_skins: draws the skin images of every model into the install tree's archives.
//
//   tp_skins <install folder>
//
// Runs after the layouts are generated: it reads every effect-type layout below
// <install folder>/resources, draws each image the layouts name (and the total panels' knobs),
// and packs them where the skin loader looks: "Common:" images into each model's common archives,
// other images into the type's own archive beside its layout, the patch-level knobs into their
// folders. The output is a pure function of the layouts; archives whose bytes would not change
// are left alone.

#include "tools/skins/SkinArchives.h"
#include "tools/skins/SkinPlan.h"

#include "imagecache/FlyWeight.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <map>

namespace
{
using namespace T913;

/** Draws each distinct image once; many members (the same control in several common archives)
    share one drawing. */
std::map<juce::String, juce::MemoryBlock> drawAll (const Skins::SkinPlan& plan)
{
    std::map<juce::String, juce::MemoryBlock> png;
    for (auto& image : plan.images)
    {
        auto key = image.design.key();
        if (png.find (key) == png.end())
            png.emplace (std::move (key), Skins::encodePng (image.design.paint()));
    }
    return png;
}

int run (const juce::File& install)
{
    if (! Skins::useInstallFolder (install))
    {
        std::cerr << "tp_skins: " << install.getFullPathName() << " has no resources folder\n";
        return 1;
    }

    const auto plan = Skins::makePlan();
    for (auto& w : plan.warnings)
        std::cerr << "tp_skins: warning: " << w << "\n";
    if (plan.layoutCount == 0)
        std::cerr << "tp_skins: no effect-type layouts found; only the total panels' knobs are drawn\n";

    const auto png = drawAll (plan);

    std::map<juce::File, std::unique_ptr<ArchiveWriter>> writers;
    const auto writerFor = [&] (const juce::File& archive, bool keepExisting) -> juce::Result
    {
        auto& w = writers[archive];
        if (w == nullptr)
        {
            w = std::make_unique<ArchiveWriter>();
            if (keepExisting)
                return Skins::addExistingMembers (archive, *w);
        }
        return juce::Result::ok();
    };
    for (auto& archive : plan.ownArchives)
        writerFor (archive, false);
    for (auto& archive : plan.typeArchives)
        if (auto r = writerFor (archive, true); r.failed())
        {
            std::cerr << "tp_skins: " << r.getErrorMessage() << "\n";
            return 1;
        }

    // Members go in sorted by name, so the archive does not depend on the plan's order.
    std::map<juce::File, std::map<juce::String, const juce::MemoryBlock*>> members;
    for (auto& image : plan.images)
        members[image.archive][image.member] = &png.at (image.design.key());
    for (auto& [archive, list] : members)
        for (auto& [member, bytes] : list)
            if (auto r = writers.at (archive)->addMember (member, *bytes); r.failed())
            {
                std::cerr << "tp_skins: " << archive.getFullPathName() << ": " << r.getErrorMessage() << "\n";
                return 1;
            }

    int written = 0;
    for (auto& [archive, writer] : writers)
    {
        bool changed = false;
        if (auto r = Skins::writeIfChanged (*writer, archive, changed); r.failed())
        {
            std::cerr << "tp_skins: cannot write " << archive.getFullPathName() << ": " << r.getErrorMessage() << "\n";
            return 1;
        }
        written += changed ? 1 : 0;
    }
    std::cout << "tp_skins: " << plan.layoutCount << " layouts, " << png.size() << " distinct images, "
              << plan.images.size() << " members in " << writers.size() << " archives (" << written
              << " rewritten)\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: tp_skins <install folder>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    const auto result = run (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    T913::FlyWeight::deleteInstance();
    return result;
}
