# Sourced by the README's commands: installs the Debian packages that are
# missing, non-interactively, through sudo when not root.
PACOTES_BUILD=(cmake ninja-build g++ pkg-config qt6-base-dev libgtest-dev libgmock-dev
  libbenchmark-dev firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  fonts-wine libgl-dev qt6-translations-l10n)
PACOTES_TESTE=(firebird3.0-server clang libclang-rt-14-dev xvfb xauth x11-utils xdotool hyperfine chromium)
# The Windows program: cross compilers, Debian's qt6-base source (dpkg-dev
# unpacks it), Wine with its 32-bit half, and zip for the package; for the
# tests' bridge FBClient.DLL, Winelib's tools and the i386 Linux client.
PACOTES_WINDOWS=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix dpkg-dev
  wine wine64 wine32:i386 zip unzip wine64-tools libwine-dev:i386 gcc-multilib libfbclient2:i386)

instalar_pacotes() {
  local falta=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || falta+=("$p")
  done
  [ ${#falta[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "A instalar: ${falta[*]}"
  # A package's own service would start on install; the tests run their own.
  local politica=/usr/sbin/policy-rc.d criada=0
  if [ ! -e "$politica" ]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$politica" >/dev/null
    "${sudo[@]}" chmod +x "$politica"
    criada=1
  fi
  # A package of another architecture (wine32:i386) needs it added first.
  local arquitetura
  for arquitetura in $(printf '%s\n' "${falta[@]}" | sed -n 's/.*:\([a-z0-9]*\)$/\1/p' | sort -u); do
    if [ "$arquitetura" != "$(dpkg --print-architecture)" ] &&
       ! dpkg --print-foreign-architectures | grep -qx "$arquitetura"; then
      "${sudo[@]}" dpkg --add-architecture "$arquitetura"
    fi
  done
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${falta[@]}"
  local rc=$?
  [ $criada -eq 1 ] && "${sudo[@]}" rm -f "$politica"
  return $rc
}

construir() {
  local pasta=$1; shift
  cmake -S "$RAIZ" -B "$pasta" -G Ninja "$@" && cmake --build "$pasta"
}
