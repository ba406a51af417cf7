/*
 * Asks the controller about single mode-word bits and, only on an answer of exactly 1, follows up
 * with the matching send command.
 */
#include "controller/ModeWordRule.h"

#include "controller/MainWindowController.h"
#include "base/ControllerCommands.h"

namespace T913
{
void resendEditBufForModeWord (MainWindowController& controller, const EditBuf* editBuf, int modelFilter)
{
    if (controller.command (kModeBit80, 0, 0, 0, nullptr) == 1 && editBuf != nullptr)
        controller.command (kSendEditBuf, modelFilter, 0, 0, const_cast<EditBuf*> (editBuf));
}

void resendForModeWord (MainWindowController& controller, const EditBuf* editBuf, int modelFilter)
{
    resendEditBufForModeWord (controller, editBuf, modelFilter);
    // The second query runs only when the first is not 1, so both bits together still send one CC
    // 75 off.
    if (controller.command (kModeBit100, 0, 0, 0, nullptr) == 1
        || controller.command (kModeBit200, 0, 0, 0, nullptr) == 1)
        controller.command (kSendCC75Off, 0, 0, 0, nullptr);
}
} // namespace T913
