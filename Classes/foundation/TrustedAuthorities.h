#pragma once

#include <filesystem>

#include "engine/io/Files.h"

namespace kyv {

/// The bundle of certificate authorities for every TLS connection. Empty, which means the system's, when the package
/// has none.
inline std::filesystem::path trustedAuthorities() { return engine::files::find("cacert.pem").value_or(""); }

}  // namespace kyv
