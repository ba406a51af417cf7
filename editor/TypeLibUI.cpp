/*
 * Joins the headless type library to its drawn parts: it turns layout control words into widgets
 * and gives a library its panel. createCtrl picks the widget class from the setup the library
 * fills in. getTypeUI makes the panel once and hands it to the item, and addToChain uses it to put
 * the library into an effect chain.
 */
#include "editor/TypeLibUI.h"

#include "editor/FootSW.h"
#include "editor/FxChain.h"
#include "editor/ImgKey.h"
#include "editor/IncKey.h"
#include "editor/Knob.h"
#include "editor/Led.h"
#include "editor/TimeInputBtn.h"
#include "editor/ToggleSW.h"
#include "editor/TypeUI.h"
#include "editor/YSlider.h"
#include "editor/YTap.h"
#include "typelib/TypeLib.h"

namespace T913
{
std::unique_ptr<CtrlBase> createCtrl (TypeLib& library, int controlIndex)
{
    CtrlSetup s;
    if (! library.setUpControl (controlIndex, s))
        return {};

    const auto& folder = library.getName();
    const auto flags = library.getModelFlags();
    std::unique_ptr<CtrlBase> c;
    // The words are compared exactly, case included; one that matches no branch leaves c null, and
    // the caller gets null.
    if (s.type == "Knob")            c = std::make_unique<Knob> (s, folder, flags);
    else if (s.type == "Led")        c = std::make_unique<Led> (s, folder, flags);
    else if (s.type == "PushKey")    c = std::make_unique<FootSW> (s, folder, flags);
    else if (s.type == "Slider")     c = std::make_unique<YSlider> (s, folder, flags);
    else if (s.type == "LedSlider")  c = std::make_unique<YLedSlider> (s, folder, flags);
    else if (s.type == "ImgKey")     c = std::make_unique<ImgKey> (s, folder, flags);
    else if (s.type == "ImgPrm")     c = std::make_unique<ImgPrm> (s, folder, flags);
    else if (s.type == "LedT")       c = std::make_unique<ToggleLed> (s, folder, flags);
    else if (s.type == "Toggle")     c = std::make_unique<ToggleSW> (s, folder, flags);
    else if (s.type == "Tap")        c = std::make_unique<YTap> (s, folder, flags);
    else if (s.type == "IncKey")     c = std::make_unique<IncKey> (s, folder, flags);
    else if (s.type == "NInputKey")  c = std::make_unique<TimeInputBtn> (s, folder, flags);
    return c;
}

TypeUI* getTypeUI (NetListItem& item)
{
    auto* library = dynamic_cast<TypeLib*> (&item);
    if (library == nullptr)
        return nullptr;
    if (auto* existing = dynamic_cast<TypeUI*> (item.getPanel()))
        return existing;

    // The layout is loaded before getLayoutRoot is read, because the panel is constructed from
    // that root.
    library->loadLayout();
    auto panel = std::make_unique<TypeUI> (item.getOwner(), library, item.getLayoutRoot());
    // The raw pointer is taken before ownership moves to the item, as panel is null after the
    // move.
    auto* made = panel.get();
    item.setPanel (std::move (panel));
    return made;
}

bool addToChain (TypeLib& library, FxChain* chain)
{
    // The panel is created even when chain is null; only the append is skipped.
    auto* panel = getTypeUI (library);
    if (panel == nullptr || chain == nullptr)
        return false;
    chain->append (panel, std::make_unique<FxState> (library));
    return true;
}
} // namespace T913
