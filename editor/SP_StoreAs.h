#pragma once

#include "guiservices/ButtonRush.h"
#include "guiservices/DialogKeys.h"
#include "guiservices/QVDialogButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class PatchSet;

/** The store dialog: where a patch comes from (top), an arrow, and the slot it goes to (bottom),
    whose number the press-and-hold steppers move through the destination group. Used when a patch
    of a group is stored into a slot of another (or the same) group: the editor's Store button and
    the PC library's copy into a pedal.

    The caller puts it into a modal dialog window (YDialogWindow::runModal) and reads the results
    afterwards: the modal result (0 after OK, -1 after Cancel or cancel()), destinationIndex,
    isApplyAll, wasStored and isConfirmed. OK first copies the source patch over the destination
    slot (refused, with the copy-error box, for a PC patch that the pedal's firmware cannot hold
    when the destination is the pedal's user area). Keys: Return is OK, Escape is Cancel, the up
    and down arrows step the slot as the steppers do. Message thread only. */
class SP_StoreAs : public juce::Component,
                   public ButtonRush,
                   public DialogKeys
{
public:
    /** Where a group lives, as the location text tells it. */
    enum LocationKind { kUserArea = 0, kPresetArea = 1, kPcLibrary = 2, kTemporary = 3, kOnline = 4 };

    static constexpr int kWidth = 400;
    static constexpr int kHeight = 210;
    /** The widest a location text may be before it is cut and ends with "...". */
    static constexpr int kMaxLocationWidth = 380;
    /** The steppers, side by side left of the destination's number: below the destination's
        location text, which runs across the whole dialog, so that they never cover it. */
    static constexpr int kStepperY = 128, kUpStepperX = 46, kDownStepperX = 72;

    /** The editor's form: Apply All hidden; sourceName is the name of the patch being edited and
        both location texts start with the one prefix (the connected pedal's name). */
    SP_StoreAs (PatchSet* destination, int destinationIndex, PatchSet* source, int sourceIndex,
                const juce::String& locationPrefix, const juce::String& sourceName,
                const juce::String& firmwareVersion, bool digitBanks);
    /** The library's form: Apply All hidden only when hideFlag is 1; the source name is the
        source patch's own. */
    SP_StoreAs (PatchSet* destination, int destinationIndex, PatchSet* source, int sourceIndex,
                const juce::String& destinationPrefix, const juce::String& sourcePrefix, int hideFlag,
                const juce::String& firmwareVersion, bool digitBanks);
    ~SP_StoreAs() override;

    /** Ends the parent's modal loop with -1 when the dialog has a parent; otherwise nothing. */
    void cancel();

    bool isApplyAll() const noexcept                    { return applyAll; }
    /** OK copied the patch into the destination slot. */
    bool wasStored() const noexcept                     { return stored; }
    /** The dialog was ended by its own OK button (closing the window also answers 0). */
    bool isConfirmed() const noexcept                   { return confirmed; }

    /** The chosen slot; the steppers move it, the caller reads it after the dialog. */
    int destinationIndex = 0;

    /** The location text of a group and its kind; the tests on the file path go in the order of
        the folders: Temporary "User Patch", Temporary "Preset Patch", Online, Converted (only
        when withConverted), PC library, anything else. */
    static juce::String locationText (const juce::String& setName, const juce::String& filePath,
                                      const juce::String& prefix, bool withConverted, int& kind);
    /** The text unchanged when it is at most 380 pixels wide in the dialog font, else its longest
        start that fits with "..." appended. */
    static juce::String fitToWidth (const juce::String& text);
    /** The dialog font: the localisation's basic font, 14 high, bold. */
    static juce::Font dialogFont();

    const juce::String& getSourceLocation() const noexcept       { return sourceLocation; }
    const juce::String& getSourceNumber() const noexcept         { return sourceNumber; }
    const juce::String& getSourceName() const noexcept           { return sourceName; }
    const juce::String& getDestinationLocation() const noexcept  { return destinationLocation; }
    const juce::String& getDestinationNumber() const noexcept    { return destinationNumber; }
    const juce::String& getDestinationName() const noexcept      { return destinationName; }
    int getSourceKind() const noexcept                           { return sourceKind; }
    int getDestinationKind() const noexcept                      { return destinationKind; }
    bool isApplyAllHidden() const noexcept                       { return applyAllHidden; }

    QVDialogButton& getOkButton() noexcept                       { return okButton; }
    QVDialogButton& getCancelButton() noexcept                   { return cancelButton; }
    juce::DrawableButton& getApplyAllToggle() noexcept           { return applyAllToggle; }
    juce::DrawableButton& getUpStepper() noexcept                { return upStepper; }
    juce::DrawableButton& getDownStepper() noexcept              { return downStepper; }

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void repeatPress (juce::Button* button) override;
    /** The repeated step of a held stepper (ButtonRush's repeatPress). */
    void buttonRepeated (juce::Button* button);
    bool dialogKeyPressed (const juce::KeyPress& key) override;

protected:
    /** The shared set-up: size, controls (captions of confirmation type dialogType), font. */
    SP_StoreAs (PatchSet* destination, int destinationIndex, bool hideApplyAll, int dialogType);

    /** The destination number label and name, taken again from the set. */
    void refreshDestinationTexts();
    /** One stepper step: -1 down, +1 up, wrapping within the destination group's count. */
    void step (int direction);
    /** Ends the parent's modal loop with the result, when there is a parent. */
    void finish (int result);
    /** OK of this class: the checked copy into the destination slot. */
    void storeIntoDestination();
    /** Draws the parts both dialogs share: location texts, destination row, boxes, Apply All
        label, arrow. */
    void paintCommon (juce::Graphics& g);
    void drawRowText (juce::Graphics& g, const juce::String& text, int x, int y);

    PatchSet* destinationSet = nullptr;
    PatchSet* sourceSet = nullptr;
    int sourceIndex = 0;
    juce::String sourceLocation, sourceNumber, sourceName;
    juce::String destinationLocation, destinationNumber, destinationName;
    int sourceKind = kTemporary, destinationKind = kTemporary;
    juce::String firmwareVersion;
    bool digitBanks = false;
    bool applyAll = false;
    bool applyAllHidden = true;
    bool stored = false;
    bool confirmed = false;
    juce::Font font;

    QVDialogButton okButton { "OK" }, cancelButton { "Cancel" };
    juce::DrawableButton applyAllToggle { "ApplyAll", juce::DrawableButton::ImageRaw };
    juce::DrawableButton upStepper { "Up", juce::DrawableButton::ImageRaw };
    juce::DrawableButton downStepper { "Down", juce::DrawableButton::ImageRaw };
    juce::Image arrow;

private:
    void createControls (int dialogType);
    /** The source, its texts and the destination's location text (each prefix before its set's
        location). */
    void takeSource (PatchSet* source, int srcIndex, const juce::String& name, const juce::String& sourcePrefix,
                     const juce::String& destinationPrefix, const juce::String& firmware, bool banks);
    void showApplyAllImage();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_StoreAs)
};
} // namespace T913
