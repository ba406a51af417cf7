/*
 * Turns the R6 chain into the L6's by replacing the model flag set in the base constructor, the
 * catalogue and the effect-number lookup.
 */
#include "editor/FxChainL6.h"

#include "core/ModuleNameLoaderL6.h"
#include "core/ModuleNameLoader.h"

namespace T913
{
FxChainL6::FxChainL6 (InstController* c, FxChainR6Host* e) : FxChainR6 (c, e)
{
    modelFlags = 0x040;
}

FxChainL6::~FxChainL6() = default;

ModuleNameLoader* FxChainL6::getCatalogue()
{
    return ModuleNameLoaderL6::getInstance();
}

int FxChainL6::typeIndexOfUnitEffect (int effectNumber)
{
    return typeIndexOfEffectL6 (effectNumber);
}
} // namespace T913
