#!/usr/bin/env bash
# Cold start to first paint and memory of the desktop host beside `chromium --app`
# showing the same entry page (served by the local service from apps/web/dist).
# Runs on a private Xvfb display (1920 x 1080) so that nothing else draws there.
#
#   desktop/bench/run-bench.sh            (BUILD_DIR defaults to build; VORANDELL_BENCH_RUNS to 5;
#                                          VORANDELL_SERVICE to $BUILD_DIR/bin/vorandell-service)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
RUNS=${VORANDELL_BENCH_RUNS:-5}

host="$BUILD_DIR/bin/vorandell-desktop"
bench="$BUILD_DIR/bin/vorandell-desktop-bench"
service="${VORANDELL_SERVICE:-$BUILD_DIR/bin/vorandell-service}"
for program in "$host" "$bench" "$service"; do
  [ -x "$program" ] || { echo "missing $program: build first (make cpp)" >&2; exit 1; }
done
[ -f apps/web/dist/index.html ] || { echo "missing apps/web/dist: build the web client first (make web)" >&2; exit 1; }

work=$(mktemp -d)
service_pid=''
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$service" --listen 127.0.0.1:0 --data "$work/data" --web-root apps/web/dist > "$work/service.log" 2>&1 &
service_pid=$!
url=''
for _ in $(seq 100); do
  url=$(sed -n 's/^listening on \(http:\/\/[^ ]*\).*/\1/p' "$work/service.log" | head -1)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "the local service did not start:" >&2; cat "$work/service.log" >&2; exit 1; }

dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$bench" --host "$host" --chromium-url "$url/" --runs "$RUNS" 2> >(grep -v '^dbus-daemon\|SpiRegistry' >&2) | grep -av 'SpiRegistry'
