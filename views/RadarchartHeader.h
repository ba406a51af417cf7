#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** What the bank header asks its view while it paints: the layout's numbers (0 without a
    layout), the strip colours and the number font. Message thread. */
class RadarchartHeaderListener
{
public:
    virtual ~RadarchartHeaderListener() = default;
    virtual int getBankColumnCount() = 0;
    virtual int getBankBlockWidth() = 0;
    virtual juce::Colour getNumberStripColour() = 0;
    virtual int getHeaderLeft() = 0;
    virtual int getBankGap() = 0;
    virtual int getHeaderHeight() = 0;
    virtual int getBankLabelWidth() = 0;
    virtual int getPatchColumnWidth() = 0;
    virtual int getPatchColumnGap() = 0;
    virtual juce::Colour getNumberTextColour() = 0;
    virtual juce::Font getNumberFont() = 0;
};

/** The strip above the ladder chart's cells; the plain one paints nothing. Takes no clicks.
    Message thread. */
class RadarchartHeader : public juce::Component
{
public:
    RadarchartHeader();
    ~RadarchartHeader() override;

    /** Not owned (the view); null paints nothing. */
    void setListener (RadarchartHeaderListener* l) noexcept   { listener = l; }

protected:
    RadarchartHeaderListener* listener = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadarchartHeader)
};
} // namespace T913
