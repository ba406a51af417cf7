/*
 * Stops drawing while the thread can still call this class's lastHighlightUnit.
 */
#include "editor/FloorThreadR9.h"

namespace T913
{
FloorThreadR9::FloorThreadR9 (FloorEditor* e, FxChain* c) : FloorThreadR6 (e, c) {}

FloorThreadR9::~FloorThreadR9()
{
    stopDrawing();
}
} // namespace T913
