/*
 * Runs the dialog that copies one patch slot over another. The public constructors first delegate
 * to a shared one, which builds the controls and reads the destination's texts; takeSource then
 * fills in the source side and both location texts. locationText also sorts a set by its file path
 * into a kind, and these kinds later decide on the firmware check and the version copy in
 * storeIntoDestination. Clicks and keys meet in buttonClicked, repeats of a held stepper in
 * buttonRepeated. The shown texts are cached in members, so a change of the slot has to refresh
 * them before the repaint.
 */
#include "editor/SP_StoreAs.h"

#include "base/ModelTables.h"
#include "base/AppPaths.h"
#include "core/FirmwareLimits.h"
#include "core/PatchSet.h"
#include "resources/BuiltinImages.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/MessageTexts.h"
#include "guiservices/UiMessages.h"

namespace T913
{
namespace
{
const juce::Colour kBackground (60, 60, 60);
const juce::Colour kText (200, 200, 200);
// Selects the button captions in MessageTexts::buttonsForDialog.
constexpr int kStoreAsDialogType = 9;

juce::String localised (const char* key)
{
    return LocalizeManager::getInstance()->getString (key);
}

// Copies the name while holding the edit buffer's lock, so a writer using that lock cannot change
// the string halfway. A null set or a missing patch gives an empty name.
juce::String nameOf (PatchSet* set, int index)
{
    auto* patch = set != nullptr ? set->getPatch (index) : nullptr;
    if (patch == nullptr)
        return {};
    const juce::ScopedLock hold (patch->editBuf.lock);
    return patch->editBuf.name;
}

/** The folder's path with a separator after it: a path inside the folder contains it, a sibling
    whose name merely starts the same does not. */
juce::String folderPrefix (const juce::File& folder)
{
    return folder.getFullPathName() + juce::File::getSeparatorString();
}
} // namespace

//==============================================================================
SP_StoreAs::SP_StoreAs (PatchSet* destination, int destIndex, bool hideApplyAll, int dialogType)
    : destinationIndex (destIndex), destinationSet (destination), applyAllHidden (hideApplyAll)
{
    // The size comes first because createControls places the buttons from getWidth(): with a width
    // of 400, OK starts at x 320 and Cancel at x 240.
    setSize (kWidth, kHeight);
    createControls (dialogType);
    font = dialogFont();
    arrow = BuiltinImages::get ("StoreAs_Arrow");
    refreshDestinationTexts();
}

SP_StoreAs::SP_StoreAs (PatchSet* destination, int destIndex, PatchSet* source, int srcIndex,
                        const juce::String& locationPrefix, const juce::String& editedName,
                        const juce::String& firmware, bool banks)
    : SP_StoreAs (destination, destIndex, true, kStoreAsDialogType)
{
    // The single prefix is passed twice, once for the source's location and once for the
    // destination's.
    takeSource (source, srcIndex, editedName, locationPrefix, locationPrefix, firmware, banks);
}

SP_StoreAs::SP_StoreAs (PatchSet* destination, int destIndex, PatchSet* source, int srcIndex,
                        const juce::String& destinationPrefix, const juce::String& sourcePrefix, int hideFlag,
                        const juce::String& firmware, bool banks)
    : SP_StoreAs (destination, destIndex, hideFlag == 1, kStoreAsDialogType)
{
    takeSource (source, srcIndex, nameOf (source, srcIndex),
                sourcePrefix, destinationPrefix, firmware, banks);
}

void SP_StoreAs::takeSource (PatchSet* source, int srcIndex, const juce::String& name,
                             const juce::String& sourcePrefix, const juce::String& destinationPrefix,
                             const juce::String& firmware, bool banks)
{
    sourceSet = source;
    sourceIndex = srcIndex;
    firmwareVersion = firmware;
    // Must be set before the source's number label is formed below. The destination's label is
    // formed with false instead, whatever this flag says.
    digitBanks = banks;
    if (source != nullptr)
    {
        sourceNumber = patchNumberLabel (digitBanks, source, sourceIndex);
        sourceName = name;
        sourceLocation = locationText (source->name, source->filePath, sourcePrefix, false, sourceKind);
    }
    if (destinationSet != nullptr)
        destinationLocation = locationText (destinationSet->name, destinationSet->filePath, destinationPrefix, false, destinationKind);
}

SP_StoreAs::~SP_StoreAs()
{
    // The steppers are members and the ButtonRush base outlives them, so they are taken out of it
    // while they still exist.
    removeButton (&upStepper);
    removeButton (&downStepper);
}

//==============================================================================
juce::Font SP_StoreAs::dialogFont()
{
    return LocalizeManager::getInstance()->getFont ({}).withHeight (14.0f).boldened();
}

juce::String SP_StoreAs::fitToWidth (const juce::String& text)
{
    const auto f = dialogFont();
    if (f.getStringWidthFloat (text) <= (float) kMaxLocationWidth)
        return text;
    // Starts one character short, since the whole text is already known to be too wide, and goes
    // down, so the first cut that fits is the longest. A text of 50 characters is tried with 49,
    // then 48, down to the dots alone.
    for (int n = text.length() - 1; n >= 0; --n)
    {
        const auto cut = text.substring (0, n) + "...";
        if (f.getStringWidthFloat (cut) <= (float) kMaxLocationWidth)
            return cut;
    }
    // Reached only when even the bare dots are wider than the limit.
    return "...";
}

juce::String SP_StoreAs::locationText (const juce::String& setName, const juce::String& filePath,
                                       const juce::String& prefix, bool withConverted, int& kind)
{
    const auto separator = juce::File::getSeparatorString();
    const auto temporary = folderPrefix (AppPaths::getTemporaryFolder (false));
    const auto temporaryText = localised ("Tree/TreeRoot/Temporary") + " > ";

    // No separator follows the name here, so anything in the temporary folder whose name begins
    // with "User Patch" matches. The preset test below works the same way.
    if (filePath.contains (temporary + "User Patch"))
    {
        kind = kUserArea;
        return prefix + " > " + localised ("Dialog/StoreAs/UserArea");
    }
    if (filePath.contains (temporary + "Preset Patch"))
    {
        kind = kPresetArea;
        return prefix + " > " + localised ("Dialog/StoreAs/PresetArea");
    }
    if (filePath.contains (folderPrefix (AppPaths::getOnlineFolder (false))))
    {
        kind = kOnline;
        return fitToWidth ("YOKA Online > " + prefix + " > " + setName);
    }
    // Without withConverted, a file in this folder goes on to the tests below. The text returned
    // here leaves out the set name, unlike the other temporary case at the end.
    if (withConverted && filePath.contains (folderPrefix (AppPaths::getConvertedFolder (false))))
    {
        kind = kTemporary;
        return temporaryText;
    }
    const auto library = folderPrefix (AppPaths::getPatchGroupFolder (false));
    if (filePath.contains (library))
    {
        // The folders between the library and the file, each followed by " > ".
        const auto inside = filePath.fromFirstOccurrenceOf (library, false, false);
        // With "Rock/Lead/a" inside the library, folders is "Rock/Lead/" and the text becomes "PC
        // > Rock > Lead > " and the set name. The contains test is needed for a file directly in
        // the library: upToLastOccurrenceOf returns the whole string when it finds no separator,
        // and the file name would show up as a folder.
        const auto folders = inside.contains (separator) ? inside.upToLastOccurrenceOf (separator, true, false) : juce::String();
        kind = kPcLibrary;
        return fitToWidth ("PC > " + folders.replace (separator, " > ") + setName);
    }
    kind = kTemporary;
    return fitToWidth (temporaryText + setName);
}

//==============================================================================
void SP_StoreAs::createControls (int dialogType)
{
    // The captions are taken only as a pair; with fewer than two, both buttons fall back to the
    // fixed English words.
    const auto captions = MessageTexts::buttonsForDialog (dialogType);
    okButton.setButtonText (captions.size() >= 2 ? captions[0] : juce::String ("OK"));
    cancelButton.setButtonText (captions.size() >= 2 ? captions[1] : juce::String ("Cancel"));

    for (auto* b : { &okButton, &cancelButton })
    {
        b->setBuiltinImages ("DialogButton_Normal", "DialogButton_Over", "DialogButton_Over");
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    okButton.setBounds (getWidth() - 80, 180, 64, 19);
    cancelButton.setBounds (getWidth() - 160, 180, 64, 19);

    if (! applyAllHidden)
    {
        // The button flips its own toggle state, but the dialog's answer is applyAll, which
        // buttonClicked flips separately and which also selects the image.
        applyAllToggle.setClickingTogglesState (true);
        applyAllToggle.setWantsKeyboardFocus (false);
        applyAllToggle.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
        applyAllToggle.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
        applyAllToggle.addListener (this);
        applyAllToggle.setBounds (30, 185, 18, 17);
        showApplyAllImage();
        addAndMakeVisible (applyAllToggle);
    }

    const struct { juce::DrawableButton* button; const char* normal; const char* over; int x; } steppers[] = {
        { &upStepper, "StoreAs_Up", "StoreAs_UpOver", kUpStepperX },
        { &downStepper, "StoreAs_Down", "StoreAs_DownOver", kDownStepperX },
    };
    for (auto& s : steppers)
    {
        // DrawableButton::setImages copies the drawables it is given, so these locals may go at
        // the end of each round.
        juce::DrawableImage normal (BuiltinImages::get (s.normal)), over (BuiltinImages::get (s.over));
        s.button->setImages (&normal, &over);
        s.button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
        s.button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
        s.button->setWantsKeyboardFocus (false);
        s.button->setBounds (s.x, kStepperY, 22, 25);
        // Registers the stepper with ButtonRush, whose repeatPress moves the slot while the button
        // is held. The destructor undoes this.
        addButton (s.button);
        addAndMakeVisible (*s.button);
    }
}

void SP_StoreAs::showApplyAllImage()
{
    juce::DrawableImage image (BuiltinImages::get (applyAll ? "StoreAs_ApplyAllOn" : "StoreAs_ApplyAllOff"));
    applyAllToggle.setImages (&image);
}

void SP_StoreAs::refreshDestinationTexts()
{
    destinationNumber = patchNumberLabel (false, destinationSet, destinationIndex);
    destinationName = nameOf (destinationSet, destinationIndex);
}

void SP_StoreAs::step (int direction)
{
    if (destinationSet == nullptr)
        return;
    // An empty group has to be left here: wrapping down would otherwise set the index to -1.
    const int count = destinationSet->getCount();
    if (count <= 0)
        return;
    // In a group of 10, a step up from 9 gives 0 and a step down from 0 gives 9.
    int next = destinationIndex + direction;
    if (next < 0)
        next = count - 1;
    else if (next >= count)
        next = 0;
    destinationIndex = next;
    refreshDestinationTexts();
    repaint();
}

//==============================================================================
void SP_StoreAs::finish (int result)
{
    if (auto* parent = getParentComponent())
        parent->exitModalState (result);
}

void SP_StoreAs::cancel()
{
    JUCE_ASSERT_MESSAGE_THREAD
    finish (-1);
}

void SP_StoreAs::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // The copy runs before finish, so wasStored is settled when the modal loop ends. confirmed
        // is set even when the copy was refused; only wasStored tells the two apart.
        storeIntoDestination();
        confirmed = true;
        finish (0);
    }
    else if (button == &cancelButton)
    {
        finish (-1);
    }
    else if (button == &applyAllToggle)
    {
        applyAll = ! applyAll;
        showApplyAllImage();
    }
    else if (button == &upStepper)
    {
        step (1);
    }
    else if (button == &downStepper)
    {
        step (-1);
    }
}

bool SP_StoreAs::dialogKeyPressed (const juce::KeyPress& key)
{
    // The same road as a click on the button the key stands for.
    juce::Button* pressed = nullptr;
    // Up and down match only without modifier keys, because KeyPress equality compares the
    // modifiers too.
    if (isReturn (key))
        pressed = &okButton;
    else if (isEscape (key))
        pressed = &cancelButton;
    else if (key == juce::KeyPress (juce::KeyPress::upKey))
        pressed = &upStepper;
    else if (key == juce::KeyPress (juce::KeyPress::downKey))
        pressed = &downStepper;
    if (pressed == nullptr)
        return false;
    // buttonClicked is virtual, so in a derived dialog the Return key reaches that dialog's own OK
    // handling.
    buttonClicked (pressed);
    return true;
}

void SP_StoreAs::repeatPress (juce::Button* button)
{
    buttonRepeated (button);
}

void SP_StoreAs::buttonRepeated (juce::Button* button)
{
    // Other buttons are ignored here, so a repeat cannot store the patch again.
    if (button == &upStepper)
        step (1);
    else if (button == &downStepper)
        step (-1);
}

void SP_StoreAs::storeIntoDestination()
{
    // When either slot has no patch, nothing is copied and stored stays false, yet the dialog
    // still closes with its OK result.
    auto* target = destinationSet != nullptr ? destinationSet->getPatch (destinationIndex) : nullptr;
    auto* source = sourceSet != nullptr ? sourceSet->getPatch (sourceIndex) : nullptr;
    if (target == nullptr || source == nullptr)
        return;

    // A patch from a file on the PC goes into the pedal's memory only when its firmware knows
    // every effect of it.
    const bool fromPc = sourceKind == kPcLibrary || sourceKind == kTemporary || sourceKind == kOnline;
    if (destinationKind == kUserArea && fromPc)
    {
        EditBuf grid;
        juce::String name;
        {
            // Grid and name are copied under the lock and checked after it is released, so the
            // lock is not held while the error box is shown.
            const juce::ScopedLock hold (source->editBuf.lock);
            grid = source->editBuf;
            name = source->editBuf.name;
        }
        if (! patchFitsFirmware (&grid, sourceSet->getModelFlags(), firmwareVersion))
        {
            UiMessages::showCopyPatchError (patchNumberLabel (false, sourceSet, source->index), name);
            return;
        }
    }

    // Grid and name under both buffers' locks, in the program's one order.
    copyEditBufLocked (source->editBuf, target->editBuf);
    // The version goes with the patch only when the destination is outside the user area and both
    // sets' model flags pass shareModel; otherwise the target keeps its own.
    if (destinationKind != kUserArea && shareModel (destinationSet->getModelFlags(), sourceSet->getModelFlags()))
        target->version = source->version;
    stored = true;
}

//==============================================================================
void SP_StoreAs::drawRowText (juce::Graphics& g, const juce::String& text, int x, int y)
{
    // Names stay inside their box; number labels end where the box begins.
    const int right = x >= 150 ? 135 + 140 - 3 : 135 - 2;
    // A name at x 150 gets 272 - 150 = 122 pixels, a number at x 100 gets 133 - 100 = 33. The y
    // position plays no part in the choice.
    g.drawText (text, x, y, right - x, 20, juce::Justification::centredLeft, true);
}

void SP_StoreAs::paintCommon (juce::Graphics& g)
{
    g.fillAll (kBackground);
    g.setFont (font);
    g.setColour (kText);

    g.drawText (sourceLocation, 5, 13, getWidth() - 5, 20, juce::Justification::centred, true);
    drawRowText (g, sourceNumber, 100, 40);
    drawRowText (g, sourceName, 150, 40);
    g.drawRoundedRectangle (135.0f, 40.0f, 140.0f, 20.0f, 5.0f, 2.0f);

    g.drawText (destinationLocation, 5, 103, getWidth() - 5, 20, juce::Justification::centred, true);
    drawRowText (g, destinationNumber, 100, 130);
    drawRowText (g, destinationName, 150, 130);
    g.drawRoundedRectangle (135.0f, 130.0f, 140.0f, 20.0f, 5.0f, 2.0f);

    // The label is 400 - 50 - 170 = 180 wide and ends at x 230, ten pixels before the Cancel
    // button.
    if (! applyAllHidden)
        g.drawText (localised ("Dialog/StoreAs/ApplyAll"), 50, 184, getWidth() - 50 - 170, 20, juce::Justification::centredLeft, true);
    if (arrow.isValid())
        g.drawImageAt (arrow, getWidth() / 2 - arrow.getWidth() / 2, 67);
}

void SP_StoreAs::paint (juce::Graphics& g)
{
    paintCommon (g);
}
} // namespace T913
