#!/usr/bin/env bash
# Builds the Debian package from the build folder into a scratch folder and
# checks what an installed Plumvex needs: both programs and the help under the
# standard places, a desktop entry and AppStream metadata that validate, the
# manual pages, the completion, the file-manager actions, a copyright file
# and a changelog, and dependencies computed from the binaries.
# Usage: check-package.sh BUILD_DIR. Skips (exit 77) without dpkg-deb.
set -euo pipefail
build=$1
command -v dpkg-deb >/dev/null || { echo "no dpkg-deb: skipped"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch" >/dev/null)
deb=$(ls "$scratch"/plumvex_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
status=0
for path in ./usr/bin/plumvex ./usr/bin/plumvex-cli ./usr/share/plumvex/plumvex.hlp \
    ./usr/share/applications/org.plumvex.Plumvex.desktop \
    ./usr/share/metainfo/org.plumvex.Plumvex.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.plumvex.Plumvex.svg \
    ./usr/share/man/man1/plumvex.1.gz ./usr/share/man/man1/plumvex-cli.1.gz \
    ./usr/share/bash-completion/completions/plumvex-cli \
    ./usr/share/kio/servicemenus/plumvex-compress.desktop \
    ./usr/share/doc/plumvex/copyright ./usr/share/doc/plumvex/changelog.gz; do
  grep -qxF "$path" <<<"$contents" || { echo "missing from the package: $path"; status=1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libjpeg62-turbo libavif libjxl; do
  grep -q "$library" <<<"$depends" || { echo "Depends lacks $library: $depends"; status=1; }
done
dpkg-deb -x "$deb" "$scratch/root"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch/root/usr/share/applications/org.plumvex.Plumvex.desktop" || status=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/org.plumvex.Plumvex.metainfo.xml" >/dev/null ||
    { echo "appstreamcli validate failed"; status=1; }
fi
# The completion offers the options the program's own --help lists.
options=$(bash -c 'source "$1"; _plumvex_cli_options "$2"' _ \
  "$scratch/root/usr/share/bash-completion/completions/plumvex-cli" "$build/src/cli/plumvex-cli")
for option in --output --type --jpg-quality --no-progressive --avif-speed; do
  grep -qxF -- "$option" <<<"$options" || { echo "completion lacks $option"; status=1; }
done
types=$(bash -c 'source "$1"; _plumvex_cli_types "$2"' _ \
  "$scratch/root/usr/share/bash-completion/completions/plumvex-cli" "$build/src/cli/plumvex-cli")
[[ " $types " == *" jpg "*" jxl "* ]] || { echo "completion's types lack jpg or jxl: $types"; status=1; }
[[ $status == 0 ]] && echo "package checks passed: $(basename "$deb")"
exit $status
