#pragma once

namespace tptest
{
/** Installs an X error handler that ignores errors, as JUCE does for its own applications. */
void ignoreXErrors();
} // namespace tptest
