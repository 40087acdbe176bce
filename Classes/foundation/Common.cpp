#include "foundation/Common.h"

#include <mutex>
#include <set>
#include <string_view>

namespace kyv {

void reportNotBuilt(const char* area, std::source_location where) {
    static std::mutex mutex;
    static std::set<std::string_view> reported;
    const std::scoped_lock lock(mutex);
    if (reported.insert(where.function_name()).second) {
        log::info("not built ({}): {}", area, where.function_name());
    }
}

}  // namespace kyv
