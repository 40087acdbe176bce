/*
 * Joins the fuzzer's two entry points to one target: the first makes it, and the second passes
 * each input to its feed(). With a seed folder named in the environment, the process writes the
 * seeds there and ends instead.
 */
#include "fuzz/Target.h"

#include <csignal>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace {
fuzz::Target* target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::signal(SIGPIPE, SIG_IGN);
    target = fuzz::makeTarget().release();
    // Complaints are what is expected here, and a fixture would keep them all.
    engine::log::setObserver(nullptr);
    if (const char* corpus = std::getenv("KYV_WRITE_SEEDS")) {
        int number = 0;
        for (const std::string& seed : target->seeds()) {
            engine::files::writeAtomically(std::filesystem::path(corpus) / fmt::format("seed-{}", ++number), seed);
        }
        // Ends the process at once, without running destructors or exit handlers.
        std::_Exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    target->feed({reinterpret_cast<const char*>(data), size});
    return 0;
}
