// Feeds arbitrary bytes to the PNG decoder (libpng's simplified reader). Besides the sanitizers'
// checks it traps when the decoder writes outside the rows it asked for, succeeds without
// asking for any, fails without saying why, or leaves colours that are not premultiplied.
#include "ImageFuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    return tpfuzz::decodeChecked (T913::ImageDecoder::decodePng, data, size);
}
