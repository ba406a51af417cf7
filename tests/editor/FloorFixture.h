#pragma once

#include "editor/FloorEditor.h"
#include "editor/FxChain.h"
#include "editor/TypeLibUI.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"

#include <atomic>

namespace tpeditor
{
/** The section editor as the drawing thread sees it: a size, two buffers, a front index. */
class FakeFloorEditor : public T913::FloorEditor
{
public:
    FakeFloorEditor (int w, int h) : width (w), height (h) {}
    int getFloorViewWidth() const override           { return width; }
    int getFloorViewHeight() const override          { return height; }
    juce::Image& getScreenBuffer (int index) override { return buffers[index & 1]; }
    int getFrontIndex() const override               { return front; }
    void setFrontIndex (int index) override          { front = index; }
    bool isRightToLeft() const override              { return rightToLeft; }
    void floorBlitted() override                     { ++blitsTold; }

    std::atomic<int> width, height;
    std::atomic<int> front { -1 };
    std::atomic<bool> rightToLeft { false };
    std::atomic<int> blitsTold { 0 };
    juce::Image buffers[2];
};

/** A layout of a unit `width` wide: jacks at x 4 and width - 40, a knob low on the panel (out of
    the highlight bar's way), a type-change area at the bottom left. */
inline juce::String unitLayout (int width)
{
    return juce::String (R"(<EfxType><Total><Width>)") + juce::String (width) + R"(</Width><Height>140</Height>
  <Inputs><Jack><PosX>4</PosX><PosY>0</PosY></Jack></Inputs>
  <Outputs><Jack><PosX>)" + juce::String (width - 40) + R"(</PosX><PosY>0</PosY></Jack></Outputs>
  <TypeChangeArea><X>10</X><Y>110</Y><Width>40</Width><Height>20</Height></TypeChangeArea></Total>
  <Ctrls><Ctrl index="0" prm="2"><Type>Knob</Type><PosX>20</PosX><PosY>60</PosY><Width>40</Width><Height>40</Height>
  <DspMax>100</DspMax><PrmName>Level</PrmName></Ctrl></Ctrls></EfxType>)";
}

/** A unit panel of that width from the layout above; its library lives as long as a chain (or
    other holder) keeps a reference. Released once here: hand it to a chain right away. */
inline T913::TypeUI* makeUnit (int width, const juce::String& name = "FL_Unit", int role = 0)
{
    auto* library = new T913::TypeLib (name, nullptr, false, false, 0x004);
    library->loadLayoutFromText (unitLayout (width));
    auto* unit = T913::getTypeUI (*library);
    unit->setRole (role);
    return unit;
}

inline void appendUnit (T913::FxChain& chain, int width, int role = 0)
{
    auto* unit = makeUnit (width, "FL_Unit", role);
    chain.append (unit, std::make_unique<T913::FxState> (*unit->getLibrary()));
}
} // namespace tpeditor
