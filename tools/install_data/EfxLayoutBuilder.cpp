#include "tools/install_data/EfxLayoutBuilder.h"

#include "base/YXMLDocument.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace T913::InstallData
{
namespace
{
// A panel is drawn on the chain view's floor, 146 pixels high, with its first input jack on the
// jack row at y 31, so a jack at y 31 puts the panel's top on the floor's top. From the top down:
// the type-change strip, a band left clear for the highlight bar some chains draw over chosen
// units (y 32 to 44), the control band, and the on/off switch and LED at the bottom.
constexpr int floorHeight = 146;
constexpr int jackY = 31;
constexpr int titleHeight = 30;     // type-change strip at the top
constexpr int bandTop = 46;         // below the highlight bar
constexpr int footHeight = 34;      // on/off LED and foot switch at the bottom
constexpr int bandHeight = floorHeight - footHeight - bandTop;   // 66
constexpr int sideMargin = 22;      // clear of the jack sockets and their IN / OUT marks
constexpr int labelHeight = 13;     // a control's name under it (drawn by the skin)
constexpr int scaleReach = 5;       // a knob's scale marks stand out this far
constexpr int groupGap = 6;
constexpr int jackWidth = 34;
constexpr int knobFrames = 49;

/** One control as it will be written. */
struct Ctrl
{
    juce::String word, image;
    int prm = -1, prm2 = -1;
    int x = 0, y = 0, w = 0, h = 0;
    int frames = -1;                  // "Max"; -1 keeps the kind's own count
    const ParamDesc* param = nullptr; // the parameter whose properties this control carries
    int initValue = 0;
    bool circle = false, sub = false, resetOnCtrl = false;
    std::vector<std::pair<juce::String, int>> extras;
};

juce::String paletteOf (const juce::String& category)
{
    if (category == "DRIVE" || category == "AMP" || category == "CAB")
        return "Warm";
    if (category == "MOD" || category == "DELAY" || category == "REVERB")
        return "Cool";
    return "Neutral";
}

bool isRotary (const ParamDesc& p)  { return p.control == "knob" || p.control == "imgkey"; }
bool isSlider (const ParamDesc& p)  { return p.control == "slider" || p.control == "ledslider"; }

void addInt (juce::XmlElement& e, const char* tag, int v)
{
    YXMLDocument::addTextChild (&e, tag, juce::String (v));
}

void addRect (juce::XmlElement& parent, const char* tag, int x, int y, int w, int h)
{
    auto* r = parent.createNewChildElement (tag);
    addInt (*r, "X", x);
    addInt (*r, "Y", y);
    addInt (*r, "Width", w);
    addInt (*r, "Height", h);
}

void addJack (juce::XmlElement& parent, const char* tag, int x, int y)
{
    auto* jack = parent.createNewChildElement (tag)->createNewChildElement ("Jack");
    addInt (*jack, "PosX", x);
    addInt (*jack, "PosY", y);
}

void writeParamProps (juce::XmlElement& e, const ParamDesc& p)
{
    addInt (e, "DspMax", p.dspMax);
    if (p.offset != 0)    addInt (e, "PrmOffset", p.offset);
    if (p.interval != 0)  addInt (e, "PrmInterval", p.interval);
    YXMLDocument::addTextChild (&e, "PrmName", p.name);
    if (p.unit.isNotEmpty())
        YXMLDocument::addTextChild (&e, "PrmUnit", p.unit);
    if (p.rtm)
        addInt (e, "PrmRTM", 1);
    if (! p.table.isEmpty())
    {
        addInt (e, "UsePrmTable", 1);
        auto* table = e.createNewChildElement ("PrmTable");
        for (auto& s : p.table)
            YXMLDocument::addTextChild (table, "String", s);
    }
    if (! p.imageTable.isEmpty())
    {
        addInt (e, "UseImgPrmTable", 1);
        addInt (e, "ImgPrmOffset", p.imageOffset);
        auto* table = e.createNewChildElement ("PrmImgTable");
        for (auto& s : p.imageTable)
            YXMLDocument::addTextChild (table, "String", s);
    }
}

/** Places `items` left to right in columns `cellW` wide from `x`, `rows` to a column, each row
    `cellH` high from `y`, every item centred in its cell (`top` moves it within its cell: a label
    under it or scale marks above it); returns the width taken. */
int placeColumns (std::vector<Ctrl*>& items, int x, int y, int rows, int cellW, int cellH,
                  const std::function<int (const Ctrl&)>& top)
{
    if (items.empty())
        return 0;
    const int columns = ((int) items.size() + rows - 1) / rows;
    for (size_t i = 0; i < items.size(); ++i)
    {
        auto& c = *items[i];
        const int column = (int) i / rows, row = (int) i % rows;
        c.x = x + column * cellW + (cellW - c.w) / 2;
        c.y = y + row * cellH + top (c);
    }
    return columns * cellW;
}
} // namespace

std::unique_ptr<juce::XmlElement> buildLayout (const TypeDesc& type, UnitRole role,
                                               std::set<juce::String>& imagesUsed)
{
    std::vector<Ctrl> ctrls;
    ctrls.reserve (64);
    std::vector<size_t> rotary, sliders, small, leds;

    int rotaryCount = 0;
    for (auto& p : type.params)
        if (p.number != 0 && isRotary (p))
            ++rotaryCount;
    const bool bigKnobs = rotaryCount <= 3;
    const int knobSize = bigKnobs ? 44 : 36;
    const auto palette = paletteOf (type.category);

    auto add = [&] (Ctrl c, std::vector<size_t>& row) { row.push_back (ctrls.size()); ctrls.push_back (std::move (c)); };

    // Main controls, one per parameter in parameter order (parameter 0 is the frame's).
    for (auto& p : type.params)
    {
        if (p.number == 0)
            continue;
        Ctrl c;
        c.prm = p.number;
        c.param = &p;
        c.initValue = p.init;
        c.resetOnCtrl = true;
        if (p.control == "knob")
        {
            c.word = "Knob";
            c.image = "Common:Knob" + juce::String (bigKnobs ? "L_" : "S_") + palette;
            c.w = c.h = knobSize;
            c.circle = true;
            if (p.dspMax > 50)
                c.extras.push_back ({ "DragRangeNormal", 100 });
            if (p.dspMax > 100)
                c.extras.push_back ({ "ShiftPixelStep", 2 });
            add (c, rotary);
        }
        else if (p.control == "imgkey")
        {
            c.word = "ImgKey";
            const bool pedalTarget = type.pedalType && (p.number == 5 || p.number == 9 || p.number == 13);
            c.image = pedalTarget ? "Common:PedalTarget" : "Common:ModeKey";
            c.frames = p.dspMax + 1;
            c.w = 40;
            c.h = 28;
            add (c, rotary);
        }
        else if (isSlider (p))
        {
            c.word = p.control == "slider" ? "Slider" : "LedSlider";
            c.image = p.control == "slider" ? "Common:SliderThumb" : "Common:LedSliderThumb";
            c.prm2 = p.control == "ledslider" ? p.second : -1;
            c.w = 24;
            c.h = bandHeight - labelHeight - 3;
            c.extras.push_back ({ "SlWidth", 24 });
            c.extras.push_back ({ "SlHeight", 14 });
            add (c, sliders);
        }
        else if (p.control == "toggle")
        {
            c.word = "Toggle";
            c.image = "Common:Toggle";
            c.w = c.h = 28;
            c.extras.push_back ({ "ParamOfIndex", 1 });
            add (c, small);
        }
        else if (p.control == "inc")
        {
            c.word = "IncKey";
            c.image = p.delta < 0 ? "Common:DecKey" : "Common:IncKey";
            c.w = c.h = 24;
            c.extras.push_back ({ "Delta", p.delta });
            add (c, small);
        }
        else
        {
            jassertfalse;   // the description reader only lets the words above through
        }
    }

    // Helper controls that show or set a parameter another control already carries.
    for (auto& p : type.params)
    {
        auto helper = [&] (const char* word, const char* image, int w, int h)
        {
            Ctrl c;
            c.word = word;
            c.image = image;
            c.prm = p.number;
            c.param = &p;
            c.initValue = p.init;
            c.w = w;
            c.h = h;
            c.sub = true;
            return c;
        };
        if (p.tapKey)
            add (helper ("Tap", "Common:Tap", 36, 24), small);
        if (p.timeKey)
            add (helper ("NInputKey", "Common:TimeKey", 36, 24), small);
        if (p.display)
        {
            auto c = helper ("ImgPrm", "Common:Meter", 44, 16);
            c.frames = knobFrames;
            add (c, small);
        }
        if (p.leds)
            for (int v = 0; v <= p.dspMax; ++v)
            {
                auto c = helper ("LedT", "Common:LedT", 12, 12);
                c.extras.push_back ({ "ParamOfIndex", v });
                add (c, leds);
            }
    }

    // The control band holds one row of knobs and image keys, then the sliders, then the keys
    // and displays two to a column, then the value LEDs two to a column; the panel is as wide as
    // that takes.
    auto pointers = [&] (const std::vector<size_t>& row)
    {
        std::vector<Ctrl*> list;
        for (auto i : row)
            list.push_back (&ctrls[i]);
        return list;
    };
    auto rotaryPtrs = pointers (rotary), sliderPtrs = pointers (sliders);
    auto smallPtrs = pointers (small), ledPtrs = pointers (leds);
    int smallCell = 0;
    for (auto* c : smallPtrs)
        smallCell = std::max (smallCell, c->w + 4);

    // Knobs stand with their scale above and their name below, image keys with their name below,
    // everything else centred in its cell.
    const auto rotaryTop = [] (const Ctrl& c)
    {
        const int reach = c.word == "Knob" ? scaleReach : 0;
        return (bandHeight - (reach + c.h + labelHeight)) / 2 + reach;
    };
    const auto sliderTop = [] (const Ctrl& c) { return (bandHeight - (c.h + labelHeight)) / 2; };
    const auto centred = [] (int cellH) { return [cellH] (const Ctrl& c) { return (cellH - c.h) / 2; }; };

    const int rotaryCell = bigKnobs ? 56 : 50;   // room for the names under the knobs
    int contentWidth = 0;
    auto widthOf = [] (size_t count, int rows, int cellW) { return count == 0 ? 0 : (int) ((count + (size_t) rows - 1) / (size_t) rows) * cellW; };
    const int widths[] = { widthOf (rotaryPtrs.size(), 1, rotaryCell), widthOf (sliderPtrs.size(), 1, 30),
                           widthOf (smallPtrs.size(), 2, smallCell), widthOf (ledPtrs.size(), 2, 18) };
    int used = 0;
    for (int w : widths)
        if (w > 0)
        {
            contentWidth += w;
            ++used;
        }
    contentWidth += std::max (0, used - 1) * groupGap;
    const int width = std::max (112, contentWidth + 2 * sideMargin);

    int x = (width - contentWidth) / 2;
    auto advance = [&] (int taken) { if (taken > 0) x += taken + groupGap; };
    advance (placeColumns (rotaryPtrs, x, bandTop, 1, rotaryCell, bandHeight, rotaryTop));
    advance (placeColumns (sliderPtrs, x, bandTop, 1, 30, bandHeight, sliderTop));
    advance (placeColumns (smallPtrs, x, bandTop, 2, smallCell, bandHeight / 2, centred (bandHeight / 2)));
    advance (placeColumns (ledPtrs, x, bandTop, 2, 18, bandHeight / 2, centred (bandHeight / 2)));
    const int height = floorHeight;

    // The frame: on/off switch and LED of an effect unit, side by side at the bottom; the
    // pseudo-units only light an LED.
    {
        constexpr int switchW = 36, switchH = 28, ledSize = 12;
        const int footTop = floorHeight - footHeight;
        Ctrl led;
        led.word = "Led";
        led.image = "Common:Led";
        led.prm = 0;
        led.w = led.h = ledSize;
        led.x = (width - ledSize) / 2;
        led.y = footTop + (footHeight - 4 - ledSize) / 2;
        led.initValue = role == UnitRole::effect ? 1 : 0;
        led.extras.push_back ({ "OnIfNotMin", 1 });
        if (role == UnitRole::effect)
        {
            Ctrl sw;
            sw.word = "PushKey";
            sw.image = "Common:FootSW";
            sw.prm = 0;
            sw.w = switchW;
            sw.h = switchH;
            sw.x = (width - switchW) / 2;
            sw.y = footTop + (footHeight - 4 - switchH) / 2;
            sw.initValue = 1;
            led.x = sw.x - ledSize - 8;
            ctrls.push_back (sw);   // the switch comes first: it carries parameter 0's properties
        }
        ctrls.push_back (led);
    }

    auto root = std::make_unique<juce::XmlElement> ("EfxType");
    auto* total = root->createNewChildElement ("Total");
    addInt (*total, "Width", width);
    addInt (*total, "Height", height);
    const auto background = "Common:Bkgd_" + type.category + "_" + juce::String (width) + "x" + juce::String (height);
    YXMLDocument::addTextChild (total->createNewChildElement ("BkgdImg"), "Img", background);
    imagesUsed.insert (background);
    addJack (*total, "Inputs", 0, jackY);
    addJack (*total, "Outputs", width - jackWidth, jackY);
    addRect (*total, "YokaArea", 4, bandTop - 1, width - 8, bandHeight + 2);
    addRect (*total, "TypeChangeArea", 6, 4, width - 12, 22);
    auto* fs = total->createNewChildElement ("CanAssignParamToFootSwitch");
    for (auto& p : type.params)
        if (p.footSwitch)
            YXMLDocument::addTextChild (fs, "Param", p.name);
    YXMLDocument::addTextChild (total, "EfxCategory", type.category);

    auto* list = root->createNewChildElement ("Ctrls");
    std::set<int> described;
    for (auto& p : type.params)
        for (auto& image : p.imageTable)
            imagesUsed.insert (image);
    for (size_t i = 0; i < ctrls.size(); ++i)
    {
        const auto& c = ctrls[i];
        auto* e = list->createNewChildElement ("Ctrl");
        e->setAttribute ("index", (int) i);
        e->setAttribute ("prm", c.prm);
        if (c.prm2 >= 0)
            e->setAttribute ("prm2", c.prm2);
        YXMLDocument::addTextChild (e, "Type", c.word);
        YXMLDocument::addTextChild (e, "Img", c.image);
        imagesUsed.insert (c.image);
        if (c.frames >= 0)
            addInt (*e, "Max", c.frames);
        addInt (*e, "PosX", c.x);
        addInt (*e, "PosY", c.y);
        addInt (*e, "Width", c.w);
        addInt (*e, "Height", c.h);
        if (c.circle)
        {
            addInt (*e, "CenterX", c.w / 2);
            addInt (*e, "CenterY", c.h / 2);
            auto* area = e->createNewChildElement ("CollisionAreas")->createNewChildElement ("CollisionArea");
            area->setAttribute ("shape", "Circle");
            addInt (*area, "Radius", c.w / 2);
        }
        if (c.sub)
            addInt (*e, "SubCtrl", 1);
        if (c.resetOnCtrl)
            addInt (*e, "InitWhenCtrlClick", 1);
        for (auto& [tag, v] : c.extras)
            addInt (*e, tag.toRawUTF8(), v);

        // The first control of a parameter carries its properties; every one its initial value.
        if (described.insert (c.prm).second)
        {
            if (c.param != nullptr)
            {
                writeParamProps (*e, *c.param);
            }
            else
            {
                addInt (*e, "DspMax", 1);
                YXMLDocument::addTextChild (e, "PrmName", "On/Off");
                auto* table = e->createNewChildElement ("PrmTable");
                addInt (*e, "UsePrmTable", 1);
                YXMLDocument::addTextChild (table, "String", "OFF");
                YXMLDocument::addTextChild (table, "String", "ON");
            }
        }
        addInt (*e, "InitDspVal", c.initValue);
    }
    return root;
}
} // namespace T913::InstallData
