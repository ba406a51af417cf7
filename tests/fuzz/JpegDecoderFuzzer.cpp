// Feeds arbitrary bytes to the JPEG decoder (TurboJPEG), with the checks of the PNG fuzzer.
#include "ImageFuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    return tpfuzz::decodeChecked (T913::ImageDecoder::decodeJpeg, data, size);
}
