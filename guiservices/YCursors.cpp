/*
 * Builds one set of mouse cursors from built-in images and hands out pointers into it. The rows of
 * kShapes, the values of YCursors::Type and the slots of the cursors array share one index, so a
 * new cursor changes all three and the bound 7 in both lookups. A pointer from getCursor is good
 * only until deleteInstance.
 */
#include "guiservices/YCursors.h"

#include "resources/BuiltinImages.h"
#include "base/LazySingleton.h"

namespace T913
{
namespace
{
LazySingleton<YCursors>& cursorsHolder()
{
    static LazySingleton<YCursors> holder;
    return holder;
}

// Each row holds image name, width, height and hotspot x, y. Row 0, the arrow, has no image.
const YCursors::Shape kShapes[] = {
    { "",                    0,  0,  0,  0 },
    { "Cursor_Pen",          24, 24, 2,  2 },
    { "Cursor_Grabbing",     24, 24, 12, 12 },
    { "Cursor_OpenHand",     24, 24, 12, 12 },
    { "Cursor_PointingHand", 24, 24, 6,  0 },
    { "Cursor_NoDrop",       16, 16, 0,  0 },
    { "Cursor_Swap",         24, 24, 10, 10 },
};
} // namespace

YCursors* YCursors::getInstance()
{
    return cursorsHolder().get ([] { return new YCursors(); });
}

void YCursors::deleteInstance()
{
    cursorsHolder().destroy();
}

const YCursors::Shape& YCursors::getShape (int type)
{
    return kShapes[juce::isPositiveAndBelow (type, 7) ? type : 0];
}

YCursors::YCursors()
{
    cursors[kArrow] = std::make_unique<juce::MouseCursor> (juce::MouseCursor::NormalCursor);
    for (int type = kPen; type <= kSwap; ++type)
    {
        const auto& shape = getShape (type);
        const auto image = BuiltinImages::get (shape.imageName);
        // A missing image falls back to the arrow, so no slot stays null.
        cursors[(size_t) type] = image.isValid()
                                   ? std::make_unique<juce::MouseCursor> (image, shape.hotspotX, shape.hotspotY)
                                   : std::make_unique<juce::MouseCursor> (juce::MouseCursor::NormalCursor);
    }
}

YCursors::~YCursors() = default;

juce::MouseCursor* YCursors::getCursor (int type)
{
    return cursors[juce::isPositiveAndBelow (type, 7) ? (size_t) type : (size_t) kArrow].get();
}
} // namespace T913
