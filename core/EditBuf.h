#pragma once

#include "base/UserData.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <string>

namespace T913
{
/** Receives the elements of a record document in document order. The records describe their XML
    once, and a sink either builds an element tree (save into an XmlElement) or streams the text
    straight into a file (the whole patch-group file, which holds tens of thousands of cells). */
class RecordXmlWriter
{
public:
    virtual ~RecordXmlWriter() = default;
    /** Starts a child element; withEmptyText gives it an empty text first (the "Keywords" and
        "Patches" lists are written so). */
    virtual void open (const juce::String& tag, bool withEmptyText = false) = 0;
    /** An element holding one text. */
    virtual void text (const juce::String& tag, const juce::String& value) = 0;
    /** An element holding one decimal integer. */
    virtual void number (const juce::String& tag, int value) = 0;
    /** Ends the element last opened. */
    virtual void close() = 0;
};

/** Builds the elements below a parent element. */
class XmlElementRecordWriter : public RecordXmlWriter
{
public:
    explicit XmlElementRecordWriter (juce::XmlElement& parent)   { stack.add (&parent); }
    void open (const juce::String& tag, bool withEmptyText = false) override;
    void text (const juce::String& tag, const juce::String& value) override;
    void number (const juce::String& tag, int value) override;
    void close() override;

private:
    juce::Array<juce::XmlElement*> stack;
};

/** Streams a whole document as UTF-8 text with the XML library's header, one element a line. */
class XmlStreamRecordWriter : public RecordXmlWriter
{
public:
    XmlStreamRecordWriter();
    void open (const juce::String& tag, bool withEmptyText = false) override;
    void text (const juce::String& tag, const juce::String& value) override;
    void number (const juce::String& tag, int value) override;
    void close() override;

    /** The document so far (complete once every element is closed). */
    const juce::MemoryOutputStream& getDocument() const noexcept   { return out; }

private:
    /** `line` := a line break and the indentation of the elements open. */
    void beginLine();
    /** beginLine, written out. */
    void startLine();
    void writeEscaped (const juce::String& value);

    juce::MemoryOutputStream out;
    juce::StringArray openTags;
    std::string line;   // the line being built, kept for its room
};

/** The cells of one patch's parameter grid, grid[m][p], stored only as far as the patch's model
    uses them. The shape (the counts in use, at most 32 x 32) is set by EditBuf::setGridSize; the
    cells are allocated at that shape on the first write, so a grid of zeros holds no storage.
    A shape made smaller keeps the stored cells outside it when any of them is not 0 (as a fixed
    32 x 32 array would keep them); a larger one adds cells of 0.

    grid[m][p] reads 0 for every cell outside the storage and outside 0..31, and a write there
    through grid[m][p] is dropped (a reference into the grid stays valid until the shape, a
    whole-grid copy or clear changes the storage; setCell alone may grow it). A value type:
    copies and equality cover every cell, whatever the storage, as 32 x 32 words would. */
class EditGrid
{
public:
    static constexpr int maxSize = 32;

    /** One row for writing: a cell outside the row's storage is a spare cell whose writes are lost. */
    class Row
    {
    public:
        int& operator[] (int param) const noexcept
        {
            return juce::isPositiveAndBelow (param, columns) ? cells[param] : spareCell();
        }

    private:
        friend class EditGrid;
        Row (int* c, int n) noexcept : cells (c), columns (n) {}
        int* cells;
        int columns;
    };

    /** One row for reading: a cell outside the row's storage reads 0. */
    class ConstRow
    {
    public:
        const int& operator[] (int param) const noexcept
        {
            return juce::isPositiveAndBelow (param, columns) ? cells[param] : zeroCell;
        }

    private:
        friend class EditGrid;
        ConstRow (const int* c, int n) noexcept : cells (c), columns (n) {}
        const int* cells;
        int columns;
    };

    EditGrid() = default;
    EditGrid (const EditGrid& other);
    EditGrid& operator= (const EditGrid& other);

    /** Every cell equal (the shapes are not compared: EditBuf compares its counts). */
    bool operator== (const EditGrid& other) const noexcept;
    bool operator!= (const EditGrid& other) const noexcept   { return ! operator== (other); }

    Row operator[] (int module) noexcept
    {
        if (cells == nullptr)
            allocate();
        return juce::isPositiveAndBelow (module, storedModules) ? Row (cells.get() + module * storedParams, storedParams)
                                                                : Row (nullptr, 0);
    }

    ConstRow operator[] (int module) const noexcept
    {
        return cells != nullptr && juce::isPositiveAndBelow (module, storedModules)
                   ? ConstRow (cells.get() + module * storedParams, storedParams)
                   : ConstRow (nullptr, 0);
    }

    /** The cell, 0 outside the storage. */
    int getCell (int module, int param) const noexcept   { return (*this)[module][param]; }

    /** Writes a cell inside 0..31 x 0..31, growing the storage when the cell lies outside it;
        false and nothing changed for a cell outside 0..31. */
    bool setCell (int module, int param, int value);

    /** The cells of `other` (every one of its 32 x 32 words) with this grid's shape kept. */
    void copyCellsFrom (const EditGrid& other);

    /** Sets the shape (each count within 0..32); see the class comment for the cells. */
    void setShape (int modules, int params);

    /** Every cell 0 and no storage; the shape is 32 x 32. */
    void clear() noexcept;

    /** Rows and cells per row stored; 0 x 0 while no cell has been written. */
    int getStoredModules() const noexcept   { return cells != nullptr ? storedModules : 0; }
    int getStoredParams() const noexcept    { return cells != nullptr ? storedParams : 0; }

private:
    /** Every cell of other, this grid's shape kept. */
    void assignCells (const EditGrid& other);
    /** Storage of the shape, every cell 0. */
    void allocate();
    /** Storage of modules x params holding the cells that fit into it. */
    void restore (int modules, int params);
    bool isZeroOutside (int modules, int params) const noexcept;

    static int& spareCell() noexcept;
    static constexpr int zeroCell = 0;

    std::unique_ptr<int[]> cells;
    /** The storage clear() gave up, kept for the next allocation of as many cells. */
    std::unique_ptr<int[]> released;
    // With cells: the storage's size; without: the shape the first write allocates.
    juce::uint8 storedModules = maxSize, storedParams = maxSize;
    juce::uint8 shapeModules = maxSize, shapeParams = maxSize;
    juce::uint16 releasedCells = 0;
};

/** One patch's parameter grid and its name: grid[m][p] is parameter p of module m; grid[m][0] is
    the module's on/off word and grid[m][1] its effect (device effect number, or the catalogue type
    index for the R4 family). Only moduleCount x paramCount cells are in use; the strategy of the
    model sets the counts, and the grid stores those cells only (EditGrid).

    A value type. Copy and assignment take no lock; code that copies or writes a buffer shared
    across threads (the current device's edit buffer, written on the MIDI input thread) holds
    `lock` (re-entrant) for the write, or uses copyEditBufLocked / the locked setters below.
*/
class EditBuf : public UserData
{
public:
    static constexpr int gridSize = 32;

    EditBuf();
    EditBuf (const EditBuf& other);
    EditBuf& operator= (const EditBuf& other);

    /** Names, counts and all 1024 grid words equal (cells outside the storage count as 0). */
    bool operator== (const EditBuf& other) const noexcept;
    bool operator!= (const EditBuf& other) const noexcept   { return ! operator== (other); }

    /** Counts back to 32 x 32, empty name, every grid word 0 (no storage). */
    void clear();

    /** Reads "Module%d/Prm%d" below the element for the cells inside the counts (a missing value
        reads 0); cells outside the counts keep their values. False for a null element. */
    bool load (const juce::XmlElement* element) override;

    /** Appends one "Module%d" child per module in use, each with one "Prm%d" child per
        parameter in use. False for a null element. */
    bool save (juce::XmlElement* element) override;
    /** The elements that save appends, into any sink. */
    void writeTo (RecordXmlWriter& writer) const;

    /** Bounded cell access: addresses come from pedals and files. setCell answers false and
        changes nothing outside the grid; getCell gives 0 there. */
    bool setCell (int module, int param, int value);
    int getCell (int module, int param) const noexcept;

    /** As setCell, and the name write, under `lock`. */
    bool setCellLocked (int module, int param, int value);
    void setNameLocked (const juce::String& newName);

    /** Sets the counts in use, each kept within 0..gridSize, and the grid's shape to them. */
    void setGridSize (int modules, int params);

    static bool isCellInGrid (int module, int param) noexcept
    {
        return juce::isPositiveAndBelow (module, gridSize) && juce::isPositiveAndBelow (param, gridSize);
    }

    EditGrid grid;
    juce::String name;
    int moduleCount = gridSize;
    int paramCount = gridSize;
    juce::CriticalSection lock;
};

/** Holds the locks of two edit buffers at once, always in one order whatever the order of the
    arguments (the lower address first), so that a copy from a to b and one from b to a never
    wait for each other. The same buffer twice is locked once. The one way two edit-buffer locks
    are held together (controller/LOCKS.md). */
class ScopedEditBufPairLock
{
public:
    ScopedEditBufPairLock (const EditBuf& a, const EditBuf& b)
        : first (std::less<const EditBuf*>() (&a, &b) ? a.lock : b.lock),
          second (std::less<const EditBuf*>() (&a, &b) ? b.lock : a.lock)
    {
        first.enter();
        if (&second != &first)
            second.enter();
    }

    ~ScopedEditBufPairLock()
    {
        if (&second != &first)
            second.exit();
        first.exit();
    }

private:
    const juce::CriticalSection& first;
    const juce::CriticalSection& second;

    JUCE_DECLARE_NON_COPYABLE (ScopedEditBufPairLock)
};
} // namespace T913
