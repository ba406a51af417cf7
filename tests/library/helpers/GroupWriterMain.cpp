// Writes the kill loop's groups into a library folder for ever, through the program's own group
// writer, switching between their two versions, until it is killed. Says "writing" on its
// standard output once, just before its first write, so that the test kills it at a moment of
// its own choosing after that.
//   tp_group_writer <library folder>
#include "KillLoopGroups.h"

#include <cstdio>
#include <vector>

int main (int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const juce::File library (juce::String::fromUTF8 (argv[1]));
    if (! library.isDirectory())
        return 3;

    // Both versions are made first: from "writing" on, the program does nothing but write.
    std::vector<T913::PatchSet> versions[2];
    for (int version = 0; version < 2; ++version)
        for (const auto& group : killloop::kGroups)
            versions[version].push_back (killloop::makeVersion (group, version));

    std::fputs ("writing\n", stdout);
    std::fflush (stdout);
    for (int version = 1;; version = 1 - version)
        for (size_t i = 0; i < versions[version].size(); ++i)
            if (versions[version][i].saveFile (library.getChildFile (killloop::kGroups[i].relativePath)).failed())
                return 4;
}
