#!/usr/bin/env bash
# Makes the Linux update package of the desktop host: a gzip-compressed tar
# archive of the program folder, its minisign signature and, with --base-url,
# the release manifest (latest.json) that points at it. The signature's trusted
# comment names the version, the file and the signing date, which the host
# checks against the manifest and its own record before installing. The icon
# and launcher come from the share/ folder the build lays out beside the binary.
#
#   package-linux.sh --binary PATH --version X.Y.Z --out DIR [--share DIR]
#                    [--secret-key minisign.key] [--base-url https://host/desktop]
#                    [--notes TEXT] [--arch x86_64]
set -euo pipefail

usage() { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }

binary='' version='' out='' share='' secret_key='' base_url='' notes='' arch="$(uname -m)"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --binary) binary=$2; shift 2 ;;
    --version) version=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --share) share=$2; shift 2 ;;
    --secret-key) secret_key=$2; shift 2 ;;
    --base-url) base_url=$2; shift 2 ;;
    --notes) notes=$2; shift 2 ;;
    --arch) arch=$2; shift 2 ;;
    *) usage ;;
  esac
done
[[ -n $binary && -n $version && -n $out ]] || usage
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+(-[0-9A-Za-z.-]+)?$ ]] || {
  echo "package-linux: $version is not a semantic version" >&2; exit 1
}
[[ -x $binary ]] || { echo "package-linux: $binary is not an executable" >&2; exit 1; }
share=${share:-$(dirname "$binary")/share}
if [[ ! -d $share/icons/hicolor || -z $(find "$share/applications" -name '*.desktop' 2>/dev/null) ]]; then
  echo "package-linux: $share lacks the icon theme or the launcher (build vorandell-desktop first)" >&2; exit 1
fi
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
mkdir -p "$stage/share"
cp -R "$share/icons" "$share/applications" "$stage/share/"
printf '{"name":"vorandell","version":%s,"executable":"vorandell-desktop"}\n' "$(json_text "$version")" \
  > "$stage/package.json"
tar -czf "$out/$name" -C "$stage" --owner=0 --group=0 .
echo "package: $out/$name"

[[ -n $secret_key ]] || exit 0
signed_at=$(date -u +%Y-%m-%dT%H:%M:%SZ)
rm -f "$out/$name.minisig"
minisign -S -s "$secret_key" -m "$out/$name" -t "version:${version}"$'\t'"file:${name}"$'\t'"date:${signed_at}" >/dev/null
echo "signature: $out/$name.minisig"

[[ -n $base_url ]] || exit 0
{
  printf '{\n  "version": %s,\n' "$(json_text "$version")"
  [[ -n $notes ]] && printf '  "notes": %s,\n' "$(json_text "$notes")"
  printf '  "pub_date": "%s",\n' "$signed_at"
  printf '  "platforms": {\n    "linux-%s": {\n      "url": %s,\n      "signature": %s\n    }\n  }\n}\n' \
    "$arch" "$(json_text "${base_url%/}/$name")" "$(json_text "$(cat "$out/$name.minisig")")"
} > "$out/latest.json"
echo "manifest: $out/latest.json"
