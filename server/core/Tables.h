#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/io/Json.h"

namespace server {

using engine::Json;

/// The baked content that the rules read, the same for every account. Each file is parsed at its first use; one that
/// is missing or no JSON throws.
class Tables {
public:
    /// The folder that holds bucket/, package/ and world/.
    explicit Tables(std::filesystem::path bakedFolder) : folder_(std::move(bakedFolder)) {}

    /// A table of the bucket, such as "items".
    const Json& table(std::string_view name) const;
    /// Any baked JSON file, such as "package/licheng.json".
    const Json& file(std::string_view path) const;

    /// A feature's own reading of the tables: the one `View`, constructed from this at its first use.
    template <class View>
    const View& get() const {
        std::shared_ptr<const void>& view = views_[typeid(View)];
        if (!view) {
            view = std::make_shared<const View>(*this);
        }
        return *static_cast<const View*>(view.get());
    }

private:
    std::filesystem::path folder_;
    mutable std::map<std::string, Json, std::less<>> files_;
    mutable std::map<std::type_index, std::shared_ptr<const void>> views_;
};

}  // namespace server
