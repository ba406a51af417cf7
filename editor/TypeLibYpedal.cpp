/*
 * Manages a pedal's three assignments, each a target code with a minimum and a maximum, and keeps
 * panel, edit buffer and listener in step. A code packs module and parameter into one byte, while
 * the panel's target parameter holds the module number alone. Values come in from the edit buffer
 * or a received change; a menu choice goes through runAssignMenu and applyAssign, and
 * makeParamChange later packs the chosen entry. When modules are reordered or replaced, the codes
 * naming them are rewritten. The target's range must be applied before its minimum and maximum are
 * set.
 */
#include "editor/TypeLibYpedal.h"

#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "controller/ControllerCalls.h"
#include "controller/InstController.h"
#include "editor/CtrlBase.h"
#include "editor/FxChainT913.h"
#include "editor/HitRecord.h"
#include "editor/TypeLibUI.h"
#include "editor/TypeUI.h"

namespace T913
{
namespace
{
constexpr int kModules = 9;          // effect modules a target can name
// The two volumes share the module half of a code with effect modules 1 to 9, and 0 there means no
// assignment. Both lie above kModules, which is how applyPedalAssignRange tells them apart.
constexpr int kInputVolume = 10;
constexpr int kOutputVolume = 11;

int readCell (EditBuf& buffer, int module, int param)
{
    const juce::ScopedLock hold (buffer.lock);
    return buffer.getCell (module, param);
}

int readCode (EditBuf& buffer, int module, int param)
{
    // A code fills only the low byte, so higher bits of the cell are dropped: 0x135 reads as 0x35.
    // Minimum and maximum cells are read whole, through readCell.
    return readCell (buffer, module, param) & 0xFF;
}
} // namespace

//==============================================================================
int packPedalTarget (int module, int parameter) noexcept
{
    // Module 3 with parameter 5 gives 0x35, or 53. Each half keeps four bits, so a parameter of 16
    // would wrap to 0.
    return (module & 0x0F) << 4 | (parameter & 0x0F);
}

bool isPedalAssignAddress (int parameter, int module) noexcept
{
    // These ranges cover the same nine cells as the table in pedalParamAddress; a change to one
    // needs the same change in the other.
    return (module == 9 && parameter >= 5 && parameter <= 7) || (module == 10 && parameter >= 2 && parameter <= 7);
}

bool pedalParamAddress (ChangeRecord& out, int pedalParam, juce::uint16 value) noexcept
{
    // The value is stored before the lookup, so it is overwritten even when the result is false;
    // module and parameter are then left as they were.
    out.value = value;
    static constexpr int addresses[][3] = { { 5, 9, 5 }, { 6, 9, 6 }, { 7, 9, 7 }, { 9, 10, 2 }, { 10, 10, 3 },
                                            { 11, 10, 4 }, { 13, 10, 5 }, { 14, 10, 6 }, { 15, 10, 7 } };
    for (auto& a : addresses)
        if (a[0] == pedalParam)
        {
            out.module = (juce::uint8) a[1];
            out.parameter = (juce::uint8) a[2];
            return true;
        }
    return false;
}

// order[i] is the old zero-based index of the module now at position i, while module numbers start
// at 1. With an order beginning 2, 0, 1, old module 3 becomes 1 and old module 1 becomes 2.
// Callers check for nine entries first, since the 0 read past a short array's end would pass for
// module 1.
int newModuleNumber (int module, const juce::Array<int>& order) noexcept
{
    for (int i = 0; i < kModules; ++i)
        if (order[i] + 1 == module)   // juce::Array gives 0 past its end
            return i + 1;
    return 0;
}

namespace
{
/** A pedal target code after a reorder: true, with the target's new module and its parameter,
    when the code names an effect module whose number changed. */
bool movedPedalTarget (int code, const juce::Array<int>& order, int& newModule, int& parameter)
{
    int m = 0;
    unpackPedalTarget (code, m, parameter);
    // No assignment and the volumes do not move with the effect order, so their codes are left
    // alone.
    if (m < 1 || m > kModules)
        return false;
    newModule = newModuleNumber (m, order);
    return newModule != m;
}
} // namespace

//==============================================================================
void YPedalAssignInfoOnMenu::clear()
{
    modules.clearQuick();
    parameters.clearQuick();
    modules.minimiseStorageOverheads();
    parameters.minimiseStorageOverheads();
}

// Both arrays grow together, so one index names the module and the parameter of the same menu
// entry.
void YPedalAssignInfoOnMenu::add (int module, int parameter)
{
    modules.add (module);
    parameters.add (parameter);
}

int YPedalAssignInfoOnMenu::getModule (unsigned int i) const noexcept
{
    // A negative index cast to unsigned becomes very large and also yields 0, so an entry that
    // does not exist reads as module 0, parameter 0.
    return i < (unsigned int) modules.size() ? modules.getUnchecked ((int) i) : 0;
}

int YPedalAssignInfoOnMenu::getParam (unsigned int i) const noexcept
{
    return i < (unsigned int) parameters.size() ? parameters.getUnchecked ((int) i) : 0;
}

//==============================================================================
const TypeLibYpedal::Assign TypeLibYpedal::assigns[3] = {
    { 5, 6, 7, 9, 5, 9, 6, 9, 7 },
    { 9, 10, 11, 10, 2, 10, 3, 10, 4 },
    { 13, 14, 15, 10, 5, 10, 6, 10, 7 },
};

const TypeLibYpedal::Assign* TypeLibYpedal::assignOfTarget (int t) noexcept
{
    for (auto& a : assigns)
        if (a.targetParam == t)
            return &a;
    return nullptr;
}

TypeLibYpedal::TypeLibYpedal (const juce::String& typeName, InstController* o, bool createCallback, bool loadNow,
                              juce::uint32 flags, TypeLibYpedalListener* l)
    : TypeLib (typeName, o, createCallback, loadNow, flags), listener (l)
{
}

TypeLibYpedal::~TypeLibYpedal() = default;

EditBuf* TypeLibYpedal::editBuf() const
{
    return ControllerCalls (owner).getCurrentEditBuf();
}

TypeUI* TypeLibYpedal::panelOf()
{
    return getTypeUI (*this);
}

void TypeLibYpedal::setAndRefresh (TypeUI& panel, int param, int value)
{
    setParamValue (param, value, true);
    panel.refreshValues (true);
}

// The index is zero-based, one less than the module number in a code. Null covers a missing
// listener, panel or library alike.
TypeLib* TypeLibYpedal::moduleLibrary (int index)
{
    if (listener == nullptr)
        return nullptr;
    auto* panel = listener->getModulePanel (index);
    return panel != nullptr ? panel->getLibrary() : nullptr;
}

void TypeLibYpedal::loadAssignsFromEditBuf()
{
    auto* panel = panelOf();
    auto* buffer = editBuf();
    if (panel == nullptr || buffer == nullptr)
        return;
    panel->setRole (4);
    for (auto& a : assigns)
    {
        int module = 0, parameter = 0;
        unpackPedalTarget (readCode (*buffer, a.codeModule, a.codeParam), module, parameter);
        setAndRefresh (*panel, a.targetParam, module);
        // The range goes in before the two values below, so that they are set against the new
        // target's limits and not those of the previous one.
        applyPedalAssignRange (panel, module, parameter, a.minParam, a.maxParam);
        setAndRefresh (*panel, a.minParam, readCell (*buffer, a.minModule, a.minCell));
        setAndRefresh (*panel, a.maxParam, readCell (*buffer, a.maxModule, a.maxCell));
    }
}

// Gives the minimum and maximum parameters the names, limits and labels that suit the target.
// Module 0 gets the range 0 to 0, numbers above 9 get 0 to 100, and an effect module lends the
// properties of its own parameter. It sets no values; callers do that afterwards. If the module
// has no panel, the earlier range stays.
void TypeLibYpedal::applyPedalAssignRange (TypeUI* panel, int module, int parameter, int minParam, int maxParam)
{
    if (listener == nullptr || panel == nullptr)
        return;

    const auto plain = [&] (int maxStep, int interval, const juce::String& subLabel)
    {
        panel->setParamRange (minParam, 0, maxStep, interval);
        panel->setParamRange (maxParam, 0, maxStep, interval);
        setParamName (minParam, "Min");
        setParamName (maxParam, "Max");
        clearValueTableFlag (minParam);
        clearValueTableFlag (maxParam);
        setParamSubLabel (minParam, subLabel);
        setParamSubLabel (maxParam, subLabel);
    };

    if (module == 0)
    {
        plain (0, 0, {});
        return;
    }
    if (module > kModules)   // input and output volume, and the codes no target uses
    {
        plain (100, 1, {});
        return;
    }

    auto* modulePanel = listener->getModulePanel (module - 1);
    if (modulePanel == nullptr)
        return;
    auto* library = modulePanel->getLibrary();
    juce::Array<int> rtm;
    if (library != nullptr)
        library->getRtmParams (rtm);
    juce::String label;
    listener->getModuleLabel (label, module - 1);

    // A non-empty list also proves that library is not null, since only a library can have filled
    // it; the copies below depend on that.
    if (parameter != -1 && ! rtm.isEmpty())
    {
        copyParamProps (minParam, parameter, library);
        copyParamProps (maxParam, parameter, library);
        // With an image table the last step is one below the table offset, so an offset of 5 gives
        // a maximum of 4. The limit is worked out once, after the copy, and serves both parameters
        // because both were copied from the same source.
        const int m = usesImageTable (minParam) ? getImageTableOffset (minParam) - 1 : getParamMax (minParam);
        panel->setParamRange (minParam, getParamOffset (minParam), m, getParamInterval (minParam));
        setParamSubLabel (minParam, label);
        panel->setParamRange (maxParam, getParamOffset (maxParam), m, getParamInterval (maxParam));
        setParamSubLabel (maxParam, label);
        return;
    }

    panel->setParamRange (minParam, 0, 0, 0);
    panel->setParamRange (maxParam, 0, 0, 0);
    clearValueTableFlag (minParam);
    clearValueTableFlag (maxParam);
    setParamName (minParam, "NONE");
    setParamName (maxParam, "NONE");
    setParamSubLabel (minParam, label);
    setParamSubLabel (maxParam, label);
}

bool TypeLibYpedal::runAssignMenu (CtrlBase* control)
{
    if (control == nullptr || listener == nullptr || assignOfTarget (control->getParamIndex()) == nullptr)
        return false;

    juce::PopupMenu menu;
    // menuParam is set only while the menu is built, because getAssignCode uses it to find the
    // assignment whose current entry gets the tick.
    menuParam = control->getParamIndex();
    buildPedalAssignMenu (menu);
    menuParam = -1;

    const int id = listener->showAssignMenu (menu);
    if (id < 1)
        return false;
    // Entry ids start at 2, so id 4 is entry 2. An id of 1 gives -1 and is refused by the check
    // below.
    const int entry = id - 2;
    if (! juce::isPositiveAndBelow (entry, menuEntries.size()))
        return false;   // an id the menu did not hold
    // The index is kept because the control's value cannot say which parameter was picked;
    // makeParamChange reads it back from menuEntries.
    chosenEntry = entry;
    applyAssign (true, control->getParamIndex(), menuEntries.getModule ((unsigned int) entry),
                 menuEntries.getParam ((unsigned int) entry));
    return true;
}

// Works only while menuParam names a target. Otherwise, or without an edit buffer, the result is
// 0, the code of the no-assignment entry.
int TypeLibYpedal::getAssignCode()
{
    auto* buffer = editBuf();
    auto* a = assignOfTarget (menuParam);
    if (buffer == nullptr || a == nullptr)
        return 0;
    return readCode (*buffer, a->codeModule, a->codeParam);
}

void TypeLibYpedal::buildPedalAssignMenu (juce::PopupMenu& menu)
{
    const int current = getAssignCode();
    menuEntries.clear();
    int id = 2;
    const auto addEntry = [&] (int module, int parameter, const juce::String& text)
    {
        // Each entry goes into the list and the menu in the same step, which keeps id minus 2
        // equal to its list index. Adding a menu item by another way would shift the choices after
        // it.
        menuEntries.add (module, parameter);
        const int code = packPedalTarget (module, parameter);
        menu.addItem (id++, text, true, current == code);
    };

    addEntry (0, 0, AssignTexts::noAssign);
    addEntry (kInputVolume, 0, "INPUT VOLUME");
    for (int i = 1; i <= kModules; ++i)
    {
        auto* library = moduleLibrary (i - 1);
        if (library == nullptr || library == this)   // a layout that did not load, or the pedal itself
            continue;
        juce::String label;
        listener->getModuleLabel (label, i - 1);
        const auto prefix = "EFFECT" + juce::String (i) + "(" + label + "):";
        juce::Array<int> rtm;
        library->getRtmParams (rtm);
        if (rtm.isEmpty())
        {
            // Parameter 1 stands in when the module offers nothing to control;
            // resetAssignsOfModule falls back to the same number, so the tick finds this entry.
            addEntry (i, 1, prefix + "NONE");
            continue;
        }
        for (int p : rtm)
        {
            juce::String name;
            library->getParamName (p, name);
            addEntry (i, p, prefix + (name.isEmpty() ? juce::String ("NONE") : name));
        }
    }
    addEntry (kOutputVolume, 0, "OUTPUT VOLUME");
}

// Updates the panel's target and, when withRange is true, its limits and stored minimum and
// maximum. The target code itself is not stored here; callers see to that. A reorder passes false,
// since the same parameter is still controlled and its limits should survive.
void TypeLibYpedal::applyAssign (bool withRange, int t, int module, int parameter)
{
    auto* panel = panelOf();
    auto* a = assignOfTarget (t);
    if (panel == nullptr || a == nullptr)
        return;
    setAndRefresh (*panel, t, module);
    if (withRange)
    {
        applyPedalAssignRange (panel, module, parameter, a->minParam, a->maxParam);
        // This must follow the range call, because for an effect module the new maximum is read
        // from the limits just applied.
        resetAssignRange (t, module);
    }
}

// Takes one of the nine pedal parameter numbers, not a cell address; any other number is ignored.
void TypeLibYpedal::storeAssignCell (int pedalParam, int value)
{
    ChangeRecord change;
    if (! pedalParamAddress (change, pedalParam, (juce::uint16) value))
        return;
    // Through the chain's send road, so that the pedal's buffer keeps the editor's.
    if (listener != nullptr)
        listener->sendParamChange (&change, true, true);
    else if (auto* buffer = editBuf())
        buffer->setCellLocked (change.module, change.parameter, value);
}

void TypeLibYpedal::resetAssignRange (int t, int module)
{
    auto* a = assignOfTarget (t);
    auto* panel = panelOf();
    if (a == nullptr || panel == nullptr || editBuf() == nullptr)
        return;
    // No assignment gives 0, a volume gives 100, and an effect module gives the maximum now held
    // by the maximum parameter.
    const int d = module == 0 ? 0 : (module == kInputVolume || module == kOutputVolume) ? 100 : getParamMax (a->maxParam);

    storeAssignCell (a->minParam, 0);
    storeAssignCell (a->maxParam, d);
    setAndRefresh (*panel, a->minParam, 0);
    setAndRefresh (*panel, a->maxParam, d);
}

// Points the assignments that name this module at its first controllable parameter. The index is
// zero-based: for index 2 with first parameter 4, a code such as 0x37 becomes 0x34. Assignments to
// other modules are skipped.
void TypeLibYpedal::resetAssignsOfModule (int index, EditBuf& buffer)
{
    auto* library = moduleLibrary (index);
    if (library == nullptr)   // no panel or library there: a layout that did not load
        return;
    juce::Array<int> rtm;
    library->getRtmParams (rtm);
    const int b = rtm.isEmpty() ? 1 : rtm.getFirst();

    for (auto& a : assigns)
    {
        int module = 0, parameter = 0;
        unpackPedalTarget (readCode (buffer, a.codeModule, a.codeParam), module, parameter);
        if (module != index + 1)
            continue;
        applyAssign (true, a.targetParam, index + 1, b);
        const int code = packPedalTarget (index + 1, b);
        // Only the current edit buffer's code goes out through the listener; for another buffer
        // the code is written straight into it.
        if (listener != nullptr && editBuf() == &buffer)
            storeAssignCell (a.targetParam, code);
        else
            buffer.setCellLocked (a.codeModule, a.codeParam, code);
    }
}

// Shows a received minimum or maximum on the panel without writing the edit buffer. The cells
// holding target codes match neither test, so such a change is ignored here.
void TypeLibYpedal::applyReceivedRange (const MidiRecvPrmChg& change)
{
    int param = -1;
    for (auto& a : assigns)
    {
        if (change.module == a.minModule && change.parameter == a.minCell) param = a.minParam;
        if (change.module == a.maxModule && change.parameter == a.maxCell) param = a.maxParam;
    }
    auto* panel = panelOf();
    if (param < 0 || panel == nullptr)
        return;
    setAndRefresh (*panel, param, change.value);
}

bool TypeLibYpedal::makeParamChange (const HitRecord& hit, ChangeRecord& out)
{
    if (hit.ctrl == nullptr)
        return false;
    const int p = hit.ctrl->getParamIndex();
    int v = hit.ctrl->getValue();
    // A target control yields only a module number, so the full code is packed from the chosen
    // menu entry: module 3, parameter 5 is sent as 53. Minimum and maximum controls send their own
    // value.
    if (assignOfTarget (p) != nullptr)
        v = packPedalTarget (menuEntries.getModule ((unsigned int) chosenEntry),
                             menuEntries.getParam ((unsigned int) chosenEntry));
    return pedalParamAddress (out, p, (juce::uint16) v);
}

void TypeLibYpedal::retargetAfterReorder (const juce::Array<int>& order)
{
    auto* buffer = editBuf();
    if (buffer == nullptr || listener == nullptr || order.size() < kModules)
        return;
    // The three codes are read before anything is sent, so each decision rests on the state before
    // the first change.
    int codes[3];
    for (int i = 0; i < 3; ++i)
        codes[i] = readCode (*buffer, assigns[i].codeModule, assigns[i].codeParam);

    for (int i = 0; i < 3; ++i)
    {
        int n = 0, q = 0;
        // If the first two modules swap places, code 0x14 becomes 0x24: the module half changes
        // and the parameter half stays. Codes whose module kept its number cause no send.
        if (! movedPedalTarget (codes[i], order, n, q))
            continue;
        // The target shows the number the pedal is given, so that screen and pedal agree.
        applyAssign (false, assigns[i].targetParam, n, q);
        ChangeRecord change;
        pedalParamAddress (change, assigns[i].targetParam, (juce::uint16) packPedalTarget (n, q));
        listener->sendParamChange (&change, true, true);
    }
}

// Rewrites the codes in the given buffer alone, with no panel update and no send. Call it once per
// reorder, as a second call would map the already moved numbers again.
void TypeLibYpedal::retargetEditBufAfterReorder (const juce::Array<int>& order, EditBuf* buffer)
{
    if (buffer == nullptr || order.size() < kModules)
        return;
    // One hold of the lock spans reading and rewriting, so other code taking this lock cannot see
    // some codes moved and others not.
    const juce::ScopedLock hold (buffer->lock);
    int codes[3];
    for (int i = 0; i < 3; ++i)
        codes[i] = buffer->getCell (assigns[i].codeModule, assigns[i].codeParam) & 0xFF;
    for (int i = 0; i < 3; ++i)
    {
        int n = 0, q = 0;
        if (movedPedalTarget (codes[i], order, n, q))
            buffer->setCell (assigns[i].codeModule, assigns[i].codeParam, (juce::uint16) packPedalTarget (n, q));
    }
}
} // namespace T913
