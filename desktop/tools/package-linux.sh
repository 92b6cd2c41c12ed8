#!/usr/bin/env bash
# Makes the Linux update package of the desktop host: a gzip-compressed tar
# archive of the program folder, its minisign signature and, with --base-url,
# the release manifest (latest.json) that points at it.
#
#   package-linux.sh --binary PATH --version X.Y.Z --out DIR
#                    [--secret-key minisign.key] [--base-url https://host/desktop]
#                    [--notes TEXT] [--arch x86_64]
set -euo pipefail

usage() { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }

binary='' version='' out='' secret_key='' base_url='' notes='' arch="$(uname -m)"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --binary) binary=$2; shift 2 ;;
    --version) version=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --secret-key) secret_key=$2; shift 2 ;;
    --base-url) base_url=$2; shift 2 ;;
    --notes) notes=$2; shift 2 ;;
    --arch) arch=$2; shift 2 ;;
    *) usage ;;
  esac
done
[[ -n $binary && -n $version && -n $out ]] || usage
[[ -x $binary ]] || { echo "package-linux: $binary is not an executable" >&2; exit 1; }
if [[ -n $base_url && -z $secret_key ]]; then
  echo "package-linux: a manifest needs a signed package (--secret-key)" >&2; exit 1
fi
if [[ -n $base_url && $base_url != https://* ]]; then
  echo "package-linux: the package address must use HTTPS" >&2; exit 1
fi

json_text() {
  local s=$1
  s=${s//\\/\\\\}; s=${s//\"/\\\"}; s=${s//$'\t'/\\t}; s=${s//$'\r'/\\r}; s=${s//$'\n'/\\n}
  printf '"%s"' "$s"
}

mkdir -p "$out"
name="vorandell-desktop-${version}-linux-${arch}.tar.gz"
stage=$(mktemp -d)
chmod 0755 "$stage"
trap 'rm -rf "$stage"' EXIT
install -m 0755 -s "$binary" "$stage/vorandell-desktop"
printf '{"name":"vorandell","version":%s,"executable":"vorandell-desktop"}\n' "$(json_text "$version")" \
  > "$stage/package.json"
tar -czf "$out/$name" -C "$stage" --owner=0 --group=0 .
echo "package: $out/$name"

[[ -n $secret_key ]] || exit 0
rm -f "$out/$name.minisig"
minisign -S -s "$secret_key" -m "$out/$name" -t "vorandell-desktop ${version} linux-${arch}" >/dev/null
echo "signature: $out/$name.minisig"

[[ -n $base_url ]] || exit 0
{
  printf '{\n  "version": %s,\n' "$(json_text "$version")"
  [[ -n $notes ]] && printf '  "notes": %s,\n' "$(json_text "$notes")"
  printf '  "pub_date": "%s",\n' "$(date -u +%Y-%m-%dT%H:%M:%SZ)"
  printf '  "platforms": {\n    "linux-%s": {\n      "url": %s,\n      "signature": %s\n    }\n  }\n}\n' \
    "$arch" "$(json_text "${base_url%/}/$name")" "$(json_text "$(cat "$out/$name.minisig")")"
} > "$out/latest.json"
echo "manifest: $out/latest.json"
