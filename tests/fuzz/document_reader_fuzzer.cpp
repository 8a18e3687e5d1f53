/*
 * Gives each libFuzzer input to documentReader unchanged; a broken rule aborts there.
 */
#include "DocumentFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return rodozidi::fuzz::documentReader(data, size);
}
