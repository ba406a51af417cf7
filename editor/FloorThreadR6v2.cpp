/*
 * Joins the drawing thread before this class's lastHighlightUnit override goes.
 */
#include "editor/FloorThreadR6v2.h"

namespace T913
{
FloorThreadR6v2::FloorThreadR6v2 (FloorEditor* e, FxChain* c) : FloorThreadR6 (e, c) {}

FloorThreadR6v2::~FloorThreadR6v2()
{
    stopDrawing();
}
} // namespace T913
