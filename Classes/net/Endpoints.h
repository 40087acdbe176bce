#pragma once

/// Keys of the settings store that say where the servers are and how to sign for them. The deployment gives the values.
namespace kyv::setting {

/// The game's socket, as in "wss://host/api/ws".
inline constexpr const char* kServer = "server";
/// The login API, as in "https://host/api/".
inline constexpr const char* kPostServer = "postserver";
/// Scheme and host of the storage service, as in "https://host". The buckets' paths are added to it.
inline constexpr const char* kStorage = "storage";
/// The folder that holds "zip/" with the update archives. Unset, it is the update bucket of the storage service.
inline constexpr const char* kArchiveServer = "archiveserver";
/// Schemes and hosts of the utility server and of the bucket's content-delivery domain.
inline constexpr const char* kUtilServer = "utilserver";
inline constexpr const char* kDiskServer = "diskserver";

inline constexpr const char* kStorageOperator = "storage_operator";
/// 32 hexadecimal characters.
inline constexpr const char* kStorageKey = "storage_key";

/// The key of enciphered scripts, and the text that such a file starts with.
inline constexpr const char* kScriptKey = "script_key";
inline constexpr const char* kScriptSign = "script_sign";

}  // namespace kyv::setting

namespace kyv {

/// The credential store's key of the login token.
inline constexpr const char* kTokenKey = "token";

}  // namespace kyv
