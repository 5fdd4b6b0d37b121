#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it with the
# shipped content as its working folder. Arguments are passed to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
. scripts/setup.sh
vantrel_install_packages
vantrel_use_ccache "$root"

vantrel_configure build/release -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF
cmake --build build/release --target vantrel -j "$(vantrel_jobs)"

cd "$root/data"
exec "$root/build/release/src/app/vantrel" "$@"
