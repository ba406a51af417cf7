# Writes a C++ source that defines `juce::String <FUNCTION>()` returning the UTF-8 text of INPUT.
# Run as: cmake -DINPUT=<file> -DOUTPUT=<source> -DNAMESPACE=<ns> -DFUNCTION=<name> -P EmbedText.cmake
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp" "// Made by the build from ${name}; not edited by hand.
#include <juce_core/juce_core.h>

namespace ${NAMESPACE}
{
juce::String ${FUNCTION}()
{
    static const unsigned char bytes[] = {
    ${bytes}
    };
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), ${size});
}
} // namespace ${NAMESPACE}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
