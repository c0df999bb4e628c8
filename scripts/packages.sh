# Debian packages each part of the build needs; sourced by the scripts.
NATIVE_PACKAGES=(cmake g++ make googletest libgtest-dev libbenchmark-dev qt6-base-dev
  libgl-dev)
# A case-insensitive exFAT mount for the rename tests (skipped without them).
NATIVE_PACKAGES+=(exfatprogs exfat-fuse)
# The fuzz targets: clang with libFuzzer.
NATIVE_PACKAGES+=(clang libclang-rt-14-dev)
# The ID3v2 fuzz target judges the reader by TagLib (linked into it only).
NATIVE_PACKAGES+=(libtag1-dev pkg-config)
# The desktop entry test checks the entry the way desktops read it.
NATIVE_PACKAGES+=(desktop-file-utils)
# The Windows cross build and its tests under Wine on a virtual display.
WINDOWS_PACKAGES=(cmake make mingw-w64 wine wine64 xvfb googletest)
# bench/compare: the peers measured beside the batch and TagPass.
BENCH_PACKAGES=(rename python3-mutagen)
