/*
 * Translates a (module, parameter) pair through a small table that is filled on first use, with
 * one lock held over both the filling and the lookup.
 */
#include "core/PatchConverter.h"

#include <juce_core/juce_core.h>

#include <map>
#include <utility>

namespace T913
{
bool mapTotalParamR6v2 (int module, int param, int& mappedModule, int& mappedParam)
{
    static juce::CriticalSection mapLock;
    static std::map<std::pair<int, int>, std::pair<int, int>> map;

    const juce::ScopedLock sl (mapLock);

    if (map.empty())
    {
        map[{ 6, 2 }] = { 6, 0 };
        map[{ 6, 7 }] = { 6, 2 };
        map[{ 6, 4 }] = { 6, 4 };
        map[{ 6, 5 }] = { 6, 5 };
    }

    // One lookup, no chaining: { 6, 7 } gives { 6, 2 }, although { 6, 2 } has its own entry. A
    // missing pair leaves both outputs untouched.
    auto found = map.find ({ module, param });

    if (found == map.end())
        return false;

    mappedModule = found->second.first;
    mappedParam = found->second.second;
    return true;
}
} // namespace T913
