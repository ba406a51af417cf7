#pragma once

namespace T913
{
class EditBuf;
class MainWindowController;

/** What the pedal's mode word asks before it takes an edit, a store or a switch made here: with
    bit 0x80 it wants the edit buffer once more (kSendEditBuf, with the model filter), with bit
    0x100 or 0x200 CC 75 off. A null buffer is not sent. Message thread. */
void resendForModeWord (MainWindowController& controller, const EditBuf* editBuf, int modelFilter = 0);

/** The first half of the rule alone (bit 0x80: the edit buffer once more), for a pedal that
    switches to another patch. */
void resendEditBufForModeWord (MainWindowController& controller, const EditBuf* editBuf, int modelFilter = 0);
} // namespace T913
