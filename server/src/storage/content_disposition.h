#pragma once
// The Content-Disposition header of a download (RFC 6266): a file name a browser can use whatever
// it holds, and nothing that can split or extend the header.
#include <string>
#include <string_view>

namespace vorandell::storage {

// `type` ("inline" or "attachment") with `filename="…"`, an ASCII stand-in (other letters become
// "_", quotes and backslashes too), and `filename*=UTF-8''…`, the exact name percent-encoded
// (RFC 8187). Control characters (CR, LF, NUL, …) are dropped from both. Without a name, `type` alone.
std::string contentDisposition(std::string_view type, std::string_view filename);

}  // namespace vorandell::storage
