#!/usr/bin/env bash
# Makes both Debian packages from a build folder's programs (argument: the build folder), installs
# them into a throw-away root with dpkg, checks what they put there, then purges them again.
# The maintainer scripts run outside the root with DPKG_ROOT set, as dpkg does for such roots.
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=tr.com.parvela.siparis

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if grep -q '^PARVELA_SANITIZE:STRING=.' "$build/CMakeCache.txt"; then
  echo "SKIP: a sanitizer build is not packaged"
  exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing into a root with dpkg needs root"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }

# --- packages -------------------------------------------------------------------------------
if ! (cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not make the packages"
  exit 1
fi
client=$(ls "$work"/out/parvela_*.deb)
server=$(ls "$work"/out/parvela-order-server_*.deb)
echo "packages: $(basename "$client") $(basename "$server")"

field() { dpkg-deb -f "$1" "$2"; }
check "client depends on Qt through shlibdeps" grep -q libqt6widgets6 <<<"$(field "$client" Depends)"
check "client depends on Qt's translations" grep -q qt6-translations-l10n <<<"$(field "$client" Depends)"
check "server depends on Qt through shlibdeps" grep -q libqt6core6 <<<"$(field "$server" Depends)"
check "server depends on a sysusers" grep -q 'systemd | systemd-sysusers' <<<"$(field "$server" Depends)"
check "server package declares its conffile" \
  grep -qx /etc/parvela/order-server.conf <(dpkg-deb --ctrl-tarfile "$server" | tar -xO ./conffiles)
check "client package declares its conffile" \
  grep -qx /etc/parvela/parvela.conf <(dpkg-deb --ctrl-tarfile "$client" | tar -xO ./conffiles)

if command -v lintian >/dev/null; then
  # Errors fail; warnings and notes are shown for whoever reads the log.
  if lintian --fail-on error --tag-display-limit 0 "$client" "$server" >"$work/lintian.log" 2>&1; then
    echo "ok: lintian finds no error"
  else
    fail "lintian finds errors"
  fi
  grep -v '^N:' "$work/lintian.log" | sed 's/^/  lintian: /' || true
else
  echo "lintian is not installed: that check is left out"
fi

# --- install into a throw-away root ----------------------------------------------------------
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers" "$root/etc"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The root has none of the libraries the packages depend on; a program run from it below uses
# this machine's.
dpkg_root() { dpkg --root="$root" --log=/dev/null --force-script-chrootless --force-depends "$@"; }
if ! dpkg_root -i "$client" "$server" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: dpkg could not install the packages into the root"
  exit 1
fi
check "both packages installed" test "$(dpkg-query --root="$root" -W -f='${db:Status-Abbrev}\n' parvela parvela-order-server | sort -u)" = "ii "

for file in usr/bin/parvela usr/sbin/parvela-order-server; do
  check "$file is an executable program" test -x "$root/$file"
done
check "the payment tab's browser plugin installed beside the program" \
  test -s "$root/usr/lib/parvela/libparvela_odeme_tarayicisi.so"
check "the program starts without the browser engine" \
  bash -c "! objdump -p '$root/usr/bin/parvela' | grep -q 'NEEDED.*WebEngine'"
check "the rest of the client installed beside the program" \
  test -s "$root/usr/lib/parvela/libparvela_istemci.so"
check "the program shows its login window without the network, TLS and workbook libraries" \
  bash -c "! objdump -p '$root/usr/bin/parvela' | grep -q -E 'NEEDED.*(Network|ssl|crypto|xlsxwriter)'"
for file in usr/share/applications/$app_id.desktop usr/share/icons/hicolor/scalable/apps/$app_id.svg \
            usr/share/metainfo/$app_id.metainfo.xml etc/parvela/parvela.conf etc/parvela/order-server.conf \
            lib/systemd/system/parvela-order-server.service usr/lib/sysusers.d/parvela-order-server.conf \
            usr/share/doc/parvela/copyright usr/share/doc/parvela-order-server/copyright; do
  check "$file installed" test -s "$root/$file"
done
for file in usr/share/man/man1/parvela.1.gz usr/share/man/man8/parvela-order-server.8.gz \
            usr/share/doc/parvela/changelog.Debian.gz usr/share/doc/parvela-order-server/changelog.Debian.gz; do
  check "$file is gzip'd" gzip -t "$root/$file"
done
check "conffile registered by dpkg" \
  grep -q '/etc/parvela/order-server.conf' <(dpkg-query --root="$root" -W -f='${Conffiles}\n' parvela-order-server)

# The menu entry.
desktop="$root/usr/share/applications/$app_id.desktop"
if command -v desktop-file-validate >/dev/null; then
  check "desktop-file-validate accepts the menu entry" desktop-file-validate "$desktop"
else
  echo "desktop-file-validate is not installed: that check is left out"
fi
check "menu entry has the Turkish name" grep -qx 'Name=Parvela Online Sipariş Programı' "$desktop"
check "menu entry has an English name" grep -q '^Name\[en\]=.' "$desktop"
check "menu entry is in Office" grep -qx 'Categories=Office;' "$desktop"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
check "menu entry starts the installed program" test -x "$root/usr/bin/$exec_name"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
check "menu entry's icon is installed" test -s "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg"
check "icon is an SVG picture" grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg"

if command -v appstreamcli >/dev/null; then
  check "appstreamcli accepts the AppStream data" \
    appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app_id.metainfo.xml"
fi

# What the server's postinst did in the root.
check "service user made by the package" grep -q '^_parvela:.*:/var/lib/parvela:' "$root/etc/passwd"
check "service enabled" test -L "$root/etc/systemd/system/multi-user.target.wants/parvela-order-server.service"

# The unit, checked by systemd against the root it was installed into.
unit="$root/lib/systemd/system/parvela-order-server.service"
check "unit runs the server as its own user" grep -qx 'User=_parvela' "$unit"
check "unit keeps its data in /var/lib/parvela" grep -qx 'StateDirectory=parvela' "$unit"
# systemd looks for the targets the unit names and for its manual page in the root too: the
# root gets this machine's targets, and man is pointed at the root's pages. A clean unit gives
# no output at all; a warning (an unknown key, a value that cannot be read) fails. Whether
# systemd can check units here at all is tried first on a root with the targets alone.
with_targets() {
  mkdir -p "$1/lib/systemd/system"
  for target in /lib/systemd/system/*.target; do
    [ -e "$1/lib/systemd/system/${target##*/}" ] || cp -P "$target" "$1/lib/systemd/system/"
  done
}
verify() {
  local in=$1
  shift
  MANPATH="$in/usr/share/man" systemd-analyze verify --root="$in" "$@" >"$work/verify.log" 2>&1 && ! [ -s "$work/verify.log" ]
}
if command -v systemd-analyze >/dev/null; then
  with_targets "$work/probe"
  with_targets "$root"
  if ! verify "$work/probe" --man=no multi-user.target; then
    echo "systemd cannot check units here: the unit's check is left out"
    sed 's/^/  /' "$work/verify.log"
  elif verify "$root" parvela-order-server.service; then
    echo "ok: systemd-analyze verify accepts the unit"
  else
    sed 's/^/  /' "$work/verify.log"
    fail "systemd-analyze verify refuses the unit"
  fi
else
  echo "systemd-analyze is not installed: the unit's check is left out"
fi

# The installed server starts with the installed settings file; only the paths are the test's.
mkdir -p "$work/data"
"$root/usr/sbin/parvela-order-server" --config "$root/etc/parvela/order-server.conf" --db "$work/data/siparis.db" \
  --port 0 --http-port 0 >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 300); do
  grep -q 'Sipariş sunucusu 127.0.0.1:' "$work/server.log" && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
check "installed server starts with the installed settings" grep -q 'Sipariş sunucusu 127.0.0.1:' "$work/server.log"
kill "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true

# --- purge -----------------------------------------------------------------------------------
if dpkg_root --purge parvela parvela-order-server >"$work/purge.log" 2>&1; then
  echo "ok: both packages purged"
else
  cat "$work/purge.log"
  fail "dpkg could not purge the packages"
fi
for file in usr/bin/parvela usr/sbin/parvela-order-server etc/parvela/parvela.conf etc/parvela/order-server.conf \
            etc/systemd/system/multi-user.target.wants/parvela-order-server.service; do
  check "$file gone after purge" test ! -e "$root/$file"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every package check passed"
