// Host strings as the snapshot programs print them: the bytes by their
// encoding tag (UTF-16 as units, any other tag as bytes, with the tag's name
// before the quotes unless it is UTF-8), and what the host says of them.
#pragma once

#include <string>
#include <string_view>

#include "host/host.h"
#include "snapshot_text.h"

namespace snapshot {

inline std::string tagged(std::string_view bytes, uint32_t encoding) {
  switch (encoding) {
    case host::kUTF8:
      return quoted_bytes(bytes);
    case host::kUTF16:
      return quoted_utf16le(bytes);
    case host::kASCII:
      return "ascii" + quoted_bytes(bytes);
    case host::kUntagged:
      return "untagged" + quoted_bytes(bytes);
    default:
      return "tag" + hex(encoding, 8) + quoted_bytes(bytes);
  }
}

// A live string: its text, then its length in characters and its references
// as the host counts them; "null" for the null string.
inline std::string host_string(HostString s) {
  if (s == nullptr) return "null";
  if (!host::is_live(s)) return "dead handle";
  return tagged(host::bytes_of(s), host::encoding_of(s)) + " len " + std::to_string(host::length_of(s)) + " refs " +
         std::to_string(host::refcount_of(s));
}

}  // namespace snapshot
