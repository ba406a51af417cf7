/*
 * Runs a patch level panel with a two-state mode button and keeps the mode in step with the pedal.
 * A click flips the mode here and sends it; a device event that names a mode is posted to the
 * message thread. Both ways meet in applyMode, which hands the mode to the parent if that is a
 * mode host and else calls setMode. setMode stores the mode and raises imagesPending, and the next
 * paint swaps the button's images.
 */
#include "editor/SectionTotalR4.h"

#include "controller/ControllerCalls.h"
#include "core/MidiRecvEv.h"
#include "resources/BuiltinImages.h"

namespace T913
{
SectionTotalR4::SectionTotalR4 (InstController* c, juce::uint32 flags) : SectionTotal (c)
{
    configure ({ flags, "R4_PatchLv", 0, 5, 10, 2, 49, "TotalPanel_R4" });
    storePosition = { 13, 90 };
    // The images come first because createControls builds the mode button from them. Virtual calls
    // made in a constructor run this class's versions, not those of a class derived from it.
    loadImages();
    createControls();
    sendMode();
}

SectionTotalR4::~SectionTotalR4() = default;

void SectionTotalR4::loadImages()
{
    SectionTotal::loadImages();
    for (int m = 0; m < 2; ++m)
    {
        modeImages[m][0] = BuiltinImages::get ("TotalPanel_Mode" + juce::String (m));
        modeImages[m][1] = BuiltinImages::get ("TotalPanel_Mode" + juce::String (m) + "Over");
    }
}

void SectionTotalR4::createControls()
{
    SectionTotal::createControls();
    const int m = mode.load();
    // Both images of the mode must be there, or the button is left as it is.
    if (modeImages[m][0].isValid() && modeImages[m][1].isValid())
        setUpImageButton (modeButton, modeImages[m][0], modeImages[m][1], modeDrawables[m][0], modeDrawables[m][1]);
}

void SectionTotalR4::layoutPanel()
{
    SectionTotal::layoutPanel();
    // Mode 1's normal image sets the button's size for both modes.
    if (modeImages[1][0].isValid())
        modeButton.setBounds (57, 90, modeImages[1][0].getWidth(), modeImages[1][0].getHeight());
}

bool SectionTotalR4::isOwnButton (const juce::Component* component) const
{
    return (component != nullptr && component == &modeButton) || SectionTotal::isOwnButton (component);
}

juce::String SectionTotalR4::tooltipTextOf (const PanelKnob& k) const
{
    // The pedal shows its patch level in steps of two, from 2 to 100.
    return valueTooltipText ("Editor/Total/PatchLevel", 2 * k.value.load() + 2);
}

//==============================================================================
void SectionTotalR4::sendMode()
{
    calls().setR4Mode (mode.load());
}

void SectionTotalR4::setMode (int m)
{
    // The mode is used as an index into modeImages, so a value such as 2 is not stored; the
    // repaint is still asked for.
    if (m == 0 || m == 1)
        mode = m;
    imagesPending = true;
    repaint();
}

void SectionTotalR4::applyMode (int newMode)
{
    // A host is called even when the mode is unchanged; the test for a change applies to the panel
    // alone.
    if (auto* host = dynamic_cast<SectionTotalR4ModeHost*> (getParentComponent()))
        host->applyMode (newMode);
    else if (newMode != mode.load())
        setMode (newMode);
}

void SectionTotalR4::postApplyMode (int m)
{
    // The panel may be deleted before the message runs; the safe pointer is then null and the cast
    // gives null too.
    juce::MessageManager::callAsync ([safe = selfPointer, m]
    {
        if (auto* panel = dynamic_cast<SectionTotalR4*> (safe.getComponent()))
            panel->applyMode (m);
    });
}

void SectionTotalR4::showModeImages()
{
    const int m = mode.load();
    if (modeImages[m][0].isValid() && modeImages[m][1].isValid())
    {
        // The button copies the drawables in setImages, so they must have their new images before
        // that call.
        modeDrawables[m][0].setImage (modeImages[m][0]);
        modeDrawables[m][1].setImage (modeImages[m][1]);
        modeButton.setImages (&modeDrawables[m][0], &modeDrawables[m][1]);
    }
}

void SectionTotalR4::paint (juce::Graphics& g)
{
    SectionTotal::paint (g);
    // The flag is read and cleared in one step, so a request raised during the swap waits for the
    // next paint.
    if (imagesPending.exchange (false))
        showModeImages();
}

void SectionTotalR4::buttonClicked (juce::Button* button)
{
    if (button != &modeButton)
    {
        SectionTotal::buttonClicked (button);
        return;
    }
    if (isUiBusy())
        return;
    const int newMode = 1 - mode.load();
    // Raising the flag before the command goes out means that even a very quick reply finds it
    // set.
    applyMode (newMode);
    // The pedal's next mode reply may still tell the old mode.
    ignoreNextModeReply = true;
    calls().setR4Mode (newMode);
}

//==============================================================================
void SectionTotalR4::handleDeviceEvent (const MidiRecvEv& event)
{
    if (event.type == MidiRecvEv::kCurrentModeReply)
    {
        const int replied = static_cast<const MidiRecvCurrentModeReply&> (event).flag != 0 ? 1 : 0;
        // The flag is used up only by a reply that differs: after a click from 1 to 0, a late
        // reply of 1 is dropped and clears it. A reply equal to the current mode leaves it alone.
        if (replied != mode.load() && ! ignoreNextModeReply.exchange (false))
            postApplyMode (replied);
    }
    else if (event.type == MidiRecvEv::kEditBuf)
    {
        calls().requestModeWord();
    }
    else if (event.type == MidiRecvEv::kPrmChg)
    {
        // The mode lives at (6, 0): the pedal's own change of it names the new mode.
        const auto& change = static_cast<const MidiRecvPrmChg&> (event);
        if (change.module == 6 && change.parameter == 0 && change.value <= 1)
        {
            ignoreNextModeReply = true;
            postApplyMode ((int) change.value);
        }
    }

    // The base class gets each event too, including those handled above.
    SectionTotal::handleDeviceEvent (event);
    postRepaint();
}
} // namespace T913
