/*
 * Reads a model's chart table into integer rows and float coefficients. loadChartTable finds and
 * parses the file, then passes the document element to the two row and coefficient readers;
 * loadModuleTable and loadCoefficients each ask it for one of the two lists. Results are appended,
 * so a caller that reuses a list must clear it first.
 */
#include "core/RadarchartTable.h"

#include "base/AppPaths.h"
#include "base/TextHelpers.h"
#include "base/YXMLDocument.h"

namespace T913
{
namespace
{
constexpr const char* kTableFileName = "RadarchartTable.xml";

/** The element's own text: its direct text children, in order. */
juce::String ownText (const juce::XmlElement& element)
{
    // Text may be split over several nodes, so the pieces are joined before the number is read.
    juce::String text;
    for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (child->isTextElement())
            text += child->getText();
    return text;
}

/** The first child element with the tag, ignoring case. */
const juce::XmlElement* firstChildTagged (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child = parent.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (! child->isTextElement() && YXMLDocument::tagMatches (*child, tag))
            return child;
    return nullptr;
}

/** The next sibling element with the tag, ignoring case. */
const juce::XmlElement* nextSiblingTagged (const juce::XmlElement& element, const char* tag)
{
    for (auto* next = element.getNextElement(); next != nullptr; next = next->getNextElement())
        if (! next->isTextElement() && YXMLDocument::tagMatches (*next, tag))
            return next;
    return nullptr;
}

} // namespace

juce::File radarTablePath (juce::uint32 modelFlags)
{
    // An empty File stands for a missing one, which loadChartTable tests before it parses.
    const auto file = AppPaths::getModelResourceFile (modelFlags, kTableFileName);
    return file.existsAsFile() ? file : juce::File();
}

void readChartRows (const juce::XmlElement* root, juce::Array<juce::Array<int>>& rows)
{
    if (root == nullptr)
        return;
    for (auto* module = firstChildTagged (*root, "Module"); module != nullptr; module = nextSiblingTagged (*module, "Module"))
    {
        juce::Array<int> row;
        // Elements before the first Prm are skipped. A Module holding Name, Prm 3 and Prm 5 gives
        // the row 3, 5.
        if (auto* first = firstChildTagged (*module, "Prm"))
            for (auto* e = first; e != nullptr; e = e->getNextElement())
                if (! e->isTextElement())
                    row.add (parseLeadingInt (ownText (*e)));
        // A Module without any Prm still adds an empty row, so that row k stays the k-th Module.
        rows.add (std::move (row));
    }
}

void readChartCoefficients (const juce::XmlElement* root, juce::Array<float>& coefficients)
{
    if (root == nullptr)
        return;
    if (auto* list = firstChildTagged (*root, "Coefficient"))
        for (auto* e = list->getFirstChildElement(); e != nullptr; e = e->getNextElement())
            if (! e->isTextElement())
                coefficients.add (parseLeadingFloat (ownText (*e)));
}

void loadChartTable (juce::uint32 modelFlags, juce::Array<juce::Array<int>>* rows, juce::Array<float>* coefficients)
{
    const auto file = radarTablePath (modelFlags);
    if (file == juce::File())
        return;
    YXMLDocument document (file);
    auto* root = document.getDocumentElement();
    // One parse serves both lists. The readers accept a null root, so a failed parse leaves the
    // lists as they were.
    if (rows != nullptr)
        readChartRows (root, *rows);
    if (coefficients != nullptr)
        readChartCoefficients (root, *coefficients);
}

void loadModuleTable (juce::Array<juce::Array<int>>& rows, juce::uint32 modelFlags)
{
    loadChartTable (modelFlags, &rows, nullptr);
}

void loadCoefficients (juce::Array<float>& coefficients, juce::uint32 modelFlags)
{
    loadChartTable (modelFlags, nullptr, &coefficients);
}
} // namespace T913
