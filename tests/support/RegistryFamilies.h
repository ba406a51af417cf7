#pragma once

// The families as the registry lists them, for the contract tests that check every layer's list
// against it: each line's name (the family's code) and key (its layout), in the registry's order.
#include "base/ModelFamily.h"

#include <gtest/gtest.h>

#include <vector>

namespace tptest
{
struct RegistryFamily
{
    const char* name;
    T913::ModelLayout layout;
};

inline const std::vector<RegistryFamily>& registryFamilies()
{
    static const std::vector<RegistryFamily> families {
       #define TP_MODEL_FAMILY(Name, key) { #Name, T913::ModelLayout::key },
       #include "base/ModelFamilies.def"
    };
    return families;
}

/** The registry line of a family's layout; -1 for none. */
inline int registryLineOf (T913::ModelLayout layout)
{
    const auto& families = registryFamilies();
    for (size_t i = 0; i < families.size(); ++i)
        if (families[i].layout == layout)
            return (int) i;
    return -1;
}
/** Expects a layer's list of family descriptors (each with its `layout`) to hold exactly the
    registry's families, in its order; `check` (descriptor, line) adds the layer's own checks. */
template <typename Descriptor, typename Check>
void expectTheRegistrysFamilies (const std::vector<const Descriptor*>& families, Check check)
{
    const auto& registry = registryFamilies();
    ASSERT_EQ (families.size(), registry.size());
    for (size_t i = 0; i < registry.size(); ++i)
    {
        SCOPED_TRACE (registry[i].name);
        ASSERT_NE (families[i], nullptr);
        EXPECT_EQ (families[i]->layout, registry[i].layout);
        check (*families[i], (int) i);
    }
}

template <typename Descriptor>
void expectTheRegistrysFamilies (const std::vector<const Descriptor*>& families)
{
    expectTheRegistrysFamilies (families, [] (const Descriptor&, int) {});
}
} // namespace tptest
