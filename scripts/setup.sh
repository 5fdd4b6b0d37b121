# Sourced by play.sh and test.sh: installs the Debian packages the build and
# the tests need when any is missing.

VANTREL_PACKAGES=(
  g++ cmake make ninja-build pkg-config ccache
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libopenmpt-dev libstb-dev
  libpugixml-dev libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld
  libgl1-mesa-dri libegl-mesa0 libegl1
  fonts-dejavu-core
  libx11-xcb-dev
  xvfb xfonts-base procps
  openbox wmctrl xterm xdotool i3-wm awesome bspwm
)

vantrel_missing_packages() {
  local missing=() package
  for package in "${VANTREL_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  echo "${missing[@]:-}"
}

vantrel_install_packages() {
  local missing
  missing=$(vantrel_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing"
  local run=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      run=(sudo)
    else
      echo "error: these Debian packages are missing and this script is neither root nor able to use sudo:" >&2
      echo "  $missing" >&2
      echo "Install them as root (apt-get install $missing) and run again." >&2
      return 1
    fi
  fi
  # shellcheck disable=SC2086
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# The compiler cache lives outside the clone (ccache's own default folder), and
# paths below the clone's top are hashed relative to it, so a fresh clone of
# the same sources compiles from the cache. The depend mode takes the headers
# from the compiler's own dependency output instead of running the
# preprocessor once more for every file it has to compile.
vantrel_use_ccache() {
  export CCACHE_BASEDIR="$1"
  export CCACHE_NOHASHDIR=1
  export CCACHE_DEPEND=1
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
}

# vantrel_configure FOLDER cmake-arguments...: configures FOLDER with Ninja,
# which starts far fewer processes a file than make (a warm build of the
# normal configuration: 1 CPU-minute against 2.6). A folder configured
# before with another generator is made anew, as CMake cannot switch it.
vantrel_configure() {
  local folder=$1
  shift
  if [ -f "$folder/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$folder/CMakeCache.txt"; then
    echo "Reconfiguring $folder for Ninja"
    rm -rf "$folder"
  fi
  cmake -G Ninja -S . -B "$folder" "$@" >/dev/null
}

vantrel_jobs() {
  nproc 2>/dev/null || echo 2
}

# vantrel_test_environment ROOT: the environment every test runs in, headless.
# Mesa's software renderer draws with one thread: the test programs run side
# by side, and each would start a drawing thread per processor otherwise. Its
# threads' early screen reads (see README) have a test that asks for threads.
vantrel_test_environment() {
  export SDL_VIDEODRIVER=offscreen
  export SDL_AUDIODRIVER=dummy
  export LP_NUM_THREADS=0
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  export LSAN_OPTIONS="suppressions=$1/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}
