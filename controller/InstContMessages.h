#pragma once

#include <juce_events/juce_events.h>

namespace T913
{
class InstController;

/** A message to the user interface, handed to InstController::postUiMessage from any thread and
    delivered on the message thread, where the controller routes it by kind to the main
    component. The JUCE queue owns and deletes it after delivery. */
class InstContMesBase : public juce::Message
{
public:
    enum Kind
    {
        kUpdateUI = 0,
        kRepaintUI = 1,
        kTunerPitchDetect = 2,
        kUpdateTooltip = 3,
        kNotifyCurrentChanged = 4,   // no builder: `kNotifyCurrentChanged` with kind 3
        kRescanDevices = 5           // no builder: rescan until the device list is stable
    };

    /** Only mode 1 is delivered. */
    static constexpr int kDeliverThroughQueue = 1;

    InstContMesBase (int kindToUse, int maskValue) noexcept : kind (kindToUse), intValue (maskValue) {}
    InstContMesBase (int kindToUse, float floatValue) noexcept : kind (kindToUse), pitch (floatValue) {}

    int kind;
    int mode = kDeliverThroughQueue;
    /** Set by InstController::postUiMessage. */
    InstController* target = nullptr;
    union
    {
        int intValue;    // kinds 0 and 1: the mask
        float pitch;     // kind 2
    };
};

/** Refresh the areas of the mask (0x08 editor, 0x10 total panel, 0x20 patch view, 0x40 tree,
    0x80 title bar, 0x100 editor tabs, 0xFFFF all). */
class InstContUpdateUI : public InstContMesBase
{
public:
    explicit InstContUpdateUI (int mask) noexcept : InstContMesBase (kUpdateUI, mask) {}
};

/** Repaint the areas of the mask. */
class InstContRepaintUI : public InstContMesBase
{
public:
    explicit InstContRepaintUI (int mask) noexcept : InstContMesBase (kRepaintUI, mask) {}
};

/** A detected tuner pitch; accepted and dropped. */
class InstContMesTunerPitchDetect : public InstContMesBase
{
public:
    explicit InstContMesTunerPitchDetect (float pitchValue) noexcept : InstContMesBase (kTunerPitchDetect, pitchValue) {}
};

/** The section editor's tooltip changed. */
class InstContMesUpdateTooltip : public InstContMesBase
{
public:
    InstContMesUpdateTooltip() noexcept : InstContMesBase (kUpdateTooltip, 0) {}
};

/** The mask bits. */
namespace UiMask
{
constexpr int kEditor = 0x08;
constexpr int kTotalPanel = 0x10;
constexpr int kPatchView = 0x20;
constexpr int kTree = 0x40;
constexpr int kTitleBar = 0x80;
constexpr int kEditorTabs = 0x100;
constexpr int kAll = 0xFFFF;
} // namespace UiMask
} // namespace T913
