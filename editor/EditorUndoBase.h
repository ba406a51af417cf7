#pragma once

#include "controller/ControllerCalls.h"
#include "controller/InstController.h"

namespace T913
{
/** Called by the editor's panels as a press begins, before it can change the patch. A tree
    click, a tab change or a patch change of the pedal empties the device-edit history, with no
    snapshot of the patch; the first edit after it would then leave a single save point, which
    undo cannot go back from. An empty history takes the patch as shown now as its first point,
    so that the first edit after it is undone like any other. A history that holds points is left
    alone. Message thread; no lock held. */
inline void takeUndoBaseIfEmpty (InstController* controller)
{
    const ControllerCalls calls (controller);
    if (controller != nullptr && calls.hasUndo() == 0)
        calls.resetHistory();
}
} // namespace T913
