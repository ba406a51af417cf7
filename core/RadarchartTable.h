#pragma once

#include <juce_core/juce_core.h>

// The chart table of a model, "RadarchartTable.xml" in the model's resource folder, as the ladder
// chart's tiles read it. The file comes with the installation and is outside input: every number
// is read saturating (integers) or as a finite float, and a missing or unreadable file gives an
// empty table. What the numbers mean belongs to the chart values (core/ChartValues.h).
//
// File layout, as the readers take it: any document element; each child "Module" (in document
// order) gives one row: from its first child "Prm" on, that element and every element after it,
// whatever its tag, gives one integer. The first child "Coefficient" of the document element
// gives one float per child element. Tags are matched ignoring case, as in every file of the
// program. An element's number is read from its own text nodes only, not from nested elements.
//
// Threads: the readers run on the caller's thread and share nothing.
namespace T913
{
/** The rows and coefficients of one chart table. */
struct RadarchartTable
{
    /** Row k: one integer per axis; the meaning of k and of the columns is the reader's caller's. */
    juce::Array<juce::Array<int>> rows;
    juce::Array<float> coefficients;
};

/** The model's "RadarchartTable.xml"; an empty File when no such file exists. */
juce::File radarTablePath (juce::uint32 modelFlags);

/** Appends one row per "Module" child of a parsed table's document element; nothing for null. */
void readChartRows (const juce::XmlElement* documentElement, juce::Array<juce::Array<int>>& rows);

/** Appends one coefficient per child element of the first "Coefficient"; nothing for null. */
void readChartCoefficients (const juce::XmlElement* documentElement, juce::Array<float>& coefficients);

/** Parses the model's table file once and appends its rows and its coefficients to the lists
    given (either may be null); nothing when the file is missing or unreadable. */
void loadChartTable (juce::uint32 modelFlags, juce::Array<juce::Array<int>>* rows, juce::Array<float>* coefficients);

/** readChartRows over the model's table file (nothing when the file is missing or unreadable). */
void loadModuleTable (juce::Array<juce::Array<int>>& rows, juce::uint32 modelFlags);

/** readChartCoefficients over the model's table file. */
void loadCoefficients (juce::Array<float>& coefficients, juce::uint32 modelFlags);
} // namespace T913
