#!/usr/bin/env bash
# Installs the Debian packages the build needs, where they are missing.
set -euo pipefail

packages=(g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev)
if [ "${MET_WITH_FUZZ:-0}" = 1 ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
# The browser test of the HTML reports: Debian's Chromium, and Node.js with npm for its driver
# (a machine may have Node.js from elsewhere; only a missing one is installed).
if [ "${MET_WITH_BROWSER:-0}" = 1 ]; then
  packages+=(chromium)
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

# The Python package showerkit: Debian's interpreter with its headers, numpy, pandas, pytest
# and pybind11, and for its tests and example matplotlib, astropy and ERFA (python3-erfa).
if [ "${MET_WITH_PYTHON:-0}" = 1 ]; then
  packages+=(python3-dev python3-numpy python3-pandas python3-pytest pybind11-dev python3-matplotlib
             python3-astropy python3-erfa)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
