/*
 * Builds a chain of real units for a test and the drawing thread that suits it. A FamilyChain row
 * feeds both steps: loadFamilyChain turns its type names into units on a chain the caller owns,
 * and makeFamilyThread creates the thread over a chain and editor passed in. Layouts come from the
 * install folder, which has to be pointed at the right place before loading.
 */
#pragma once

#include "FloorFixture.h"

#include "editor/FloorThreadR4.h"
#include "editor/FloorThreadR6.h"
#include "editor/FloorThreadR6v2.h"
#include "editor/FloorThreadR9.h"

#include <memory>
#include <ostream>
#include <vector>

namespace tpeditor
{
/** A full chain of real layouts for each model family, as the install folder holds them. */
struct FamilyChain
{
    const char* name;
    juce::uint32 modelFlags;
    std::vector<const char*> types;
    // Neither helper below reads this; the caller passes it on to its editor.
    bool rightToLeft;
    juce::uint32 highlightMask;
};

inline void PrintTo (const FamilyChain& c, std::ostream* os) { *os << c.name; }

inline const std::vector<FamilyChain>& familyChains()
{
    static const std::vector<FamilyChain> chains {
        { "R4", 0x001, { "R4_Compressor", "R4_Autowah", "R4_OverDrive", "R4_BritStack", "R4_CabStack", "R4_NoiseGate",
                         "R4_Equalizer", "R4_Chorus", "R4_Delay1", "R4_Hall", "R4_PedalVolume" }, false, 0 },
        { "R6", 0x004, { "R6_Comp", "R6_GreenOD", "R6_BritAmp", "R6_Chorus", "R6_Delay", "R6_Hall" }, true, 0b101 },
        { "R6v2", 0x200, { "R6Q_Comp", "R6Q_Booster", "R6Q_CrunchAmp", "R6Q_Phaser", "R6Q_ModDelay", "R6Q_Plate" },
          false, 0b010010 },
        { "R9", 0x080, { "R9_Comp", "R9_Booster", "R9_TubeDrive", "R9_BritAmp", "R9_GraphicEQ", "R9_Chorus",
                         "R9_Phaser", "R9_Delay", "R9_Hall" }, true, 0b100000001 },
    };
    return chains;
}

/** Appends one unit per type (layouts read from the install folder in force); the number of
    units that loaded. */
inline int loadFamilyChain (const FamilyChain& family, T913::FxChain& chain)
{
    int loaded = 0;
    for (auto* type : family.types)
    {
        auto* library = new T913::TypeLib (type, nullptr, false, true, family.modelFlags);
        if (! library->isLoaded() || ! T913::addToChain (*library, &chain))
        {
            // A library that failed to load or was refused by the chain is still owned here, so it
            // is freed and its type skipped. The chain then has fewer units than types, which a
            // caller notices by comparing the returned count with types.size().
            delete library;
            continue;
        }
        ++loaded;
    }
    return loaded;
}

/** The family's drawing thread. */
inline std::unique_ptr<T913::FloorThread> makeFamilyThread (const FamilyChain& family, T913::FloorEditor* editor,
                                                             T913::FxChain* chain)
{
    std::unique_ptr<T913::FloorThread> thread;
    const juce::String name (family.name);
    // Any name other than the first three gets the R9 thread, so a new family needs its own branch
    // here.
    if (name == "R4")        thread = std::make_unique<T913::FloorThreadR4> (editor, chain);
    else if (name == "R6")   thread = std::make_unique<T913::FloorThreadR6> (editor, chain);
    else if (name == "R6v2") thread = std::make_unique<T913::FloorThreadR6v2> (editor, chain);
    else                     thread = std::make_unique<T913::FloorThreadR9> (editor, chain);
    thread->setHighlightMask (family.highlightMask);
    return thread;
}
} // namespace tpeditor
