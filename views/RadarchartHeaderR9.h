#pragma once

#include "views/RadarchartHeader.h"

namespace T913
{
/** The R9's header: over each bank column "BANK" and the captions 1, 2, 3 of the three tiles
    of a bank row, lined up with the tiles below. */
class RadarchartHeaderR9 : public RadarchartHeader
{
public:
    void paint (juce::Graphics&) override;
};
} // namespace T913
