#pragma once

namespace T913
{
/** What the type library knows of its unit panel: an object it owns and deletes. The panel
    itself (drawn controls, images) lives in the editor, above this headless library. */
class TypePanelBase
{
public:
    virtual ~TypePanelBase() = default;
};
} // namespace T913
