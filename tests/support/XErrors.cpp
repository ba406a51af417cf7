// Kept apart: Xlib's headers define macros (None, Bool, Status) that clash with JUCE and GoogleTest.
#include "XErrors.h"

#include <X11/Xlib.h>

namespace
{
/** The test executables are no JUCE applications, so JUCE leaves Xlib's default error handler in
    place, which ends the process on the first error: a window test that asks about a window the
    window manager has just destroyed (X_QueryTree on a closed box, say) would die. As the program
    does under JUCE, an error is ignored; the call that made it simply finds nothing. */
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

namespace tptest
{
void ignoreXErrors()
{
    XSetErrorHandler (ignoreXError);
}
} // namespace tptest
