#pragma once

namespace vorandell {

// The host's whole start-up sequence; returns the process exit status.
// developmentPage: load the page from the web dev server instead of the
// embedded content.
int runHost(bool developmentPage);

}  // namespace vorandell
