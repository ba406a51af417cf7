#include "editor/FloorThreadR9.h"

namespace T913
{
FloorThreadR9::FloorThreadR9 (FloorEditor* e, FxChain* c, InstController* o) : FloorThreadR6 (e, c, o) {}

FloorThreadR9::~FloorThreadR9()
{
    stopDrawing();
}
} // namespace T913
