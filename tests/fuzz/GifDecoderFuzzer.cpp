// Feeds arbitrary bytes to the decoder by content, as the image cache hands it every image, from
// a corpus of GIFs. The program reads no GIF: whatever follows "GIF8", the decoder must refuse it
// with a reason and ask for no pixels. Anything else it takes for a PNG or a JPEG gets the checks
// of those fuzzers.
#include "ImageFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace T913::ImageDecoder;
    const bool gif = size >= 4 && std::memcmp (data, "GIF8", 4) == 0;
    tpfuzz::check (gif == (kindOf (data, size) == Kind::gif));

    bool askedForPixels = false;
    const auto result = tpfuzz::decodeAndCheck (decode, data, size, askedForPixels);
    if (gif)
        tpfuzz::check (result.failed() && ! askedForPixels);
    return 0;
}
