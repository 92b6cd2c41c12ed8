/*
 * Starts the host and returns its status; a build flag decides whether runHost() receives true.
 */
#include "app/run_host.h"

int main() {
#ifdef VORANDELL_DEVELOPMENT_PAGE
    return vorandell::runHost(true);
#else
    return vorandell::runHost(false);
#endif
}
