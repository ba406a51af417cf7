#pragma once

#include "editor/CtrlBase.h"

#include <memory>

namespace T913
{
class FxChain;
class NetListItem;
class TypeLib;
class TypeUI;

// The editor's side of the effect-type library: the drawn controls and the unit panel built
// from a type's layout. The library itself stays headless and owns the panel through its
// TypePanelBase. Message thread (or any one thread at a time, as the library).

/** The drawn control of the layout's "Ctrl" element with that "index", its parameter set up as
    the library does; null when there is none or its "Type" is not a control word. */
std::unique_ptr<CtrlBase> createCtrl (TypeLib& library, int controlIndex);

/** The library's panel, built on first request (from its layout; empty when the layout is
    missing) and then kept by the library. Null only for an item that is not a TypeLib. */
TypeUI* getTypeUI (NetListItem& item);

/** Makes the panel and appends it with a state record to the chain; false without a panel. */
bool addToChain (TypeLib& library, FxChain* chain);
} // namespace T913
