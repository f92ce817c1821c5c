#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run.
# Does nothing when they are all present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config libsdl2-dev libepoxy-dev libsdl2-mixer-dev libstb-dev
  libbullet-dev libglm-dev nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libcpp-httplib-dev
  libsqlite3-dev googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  libgl1-mesa-dri libegl-dev libegl-mesa0 fonts-dejavu-core fonts-wqy-microhei
  default-jdk-headless desktop-file-utils appstream dpkg-dev
)

# clang and its fuzzer runtime build the fuzz targets (scripts/fuzz.sh).
packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Refresh the package lists only when they are missing or a day old.
if [[ -z "$(find /var/lib/apt/lists -maxdepth 1 -name '*Packages*' -mmin -1440 2>/dev/null | head -n 1)" ]]; then
  "${as_root[@]}" apt-get update -qq
fi
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
