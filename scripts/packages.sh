# Debian packages each part of the build needs; sourced by the scripts.
# What the Linux program and its Debian package are built with, as README's
# Install steps install them (scripts/test-package checks that their apt-get
# line names each): configuring the tree wants GoogleTest prebuilt (its CMake
# package wants the GoogleMock libraries too) and Google Benchmark; cpack
# finds the program's libraries with file and dpkg-shlibdeps (dpkg-dev).
PACKAGE_BUILD_PACKAGES=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
  libgl-dev file dpkg-dev)
NATIVE_PACKAGES=("${PACKAGE_BUILD_PACKAGES[@]}")
# The judges of the real-MP3 tests: encoders that make the files, and tag
# readers that are not ours.
NATIVE_PACKAGES+=(lame sox id3v2 python3 python3-mutagen)
# A case-insensitive exFAT mount for the rename tests (skipped without them).
NATIVE_PACKAGES+=(exfatprogs exfat-fuse)
# The sanitizer tests and the fuzz targets: clang with its sanitizers and libFuzzer.
NATIVE_PACKAGES+=(clang libclang-rt-14-dev)
# The ID3v2 fuzz target judges the reader by TagLib (linked into it only).
NATIVE_PACKAGES+=(libtag1-dev pkg-config)
# The face the window layouts were drawn in (Wine's "MS Sans Serif"), and
# the close face used where it is missing; the Qt program depends on both.
NATIVE_PACKAGES+=(fonts-wine fonts-liberation2)
# The desktop tests check the menu entries the way desktops read them.
NATIVE_PACKAGES+=(desktop-file-utils libglib2.0-bin)
# scripts/test-package (the native part, as root) judges the package by
# lintian and finds its manual page with man.
NATIVE_PACKAGES+=(lintian man-db)
# The Windows cross build (GoogleTest from its source) and its tests under
# Wine on a virtual display.
WINDOWS_PACKAGES=(cmake make mingw-w64 wine wine64 xvfb googletest)
# Wine's own fonts, among them the "MS Sans Serif" the layouts were made
# for, and a window manager, which minimizing and activation need.
WINDOWS_PACKAGES+=(fonts-wine openbox)
# The installer, made by makensis.
WINDOWS_PACKAGES+=(nsis)
# bench/compare: the peers measured beside the batch and TagPass.
BENCH_PACKAGES=(rename python3-mutagen)
# bench/compare's rows over a network share: sshd on the loopback address and
# sshfs, installed only as root, which they need (the rows skip without).
BENCH_SHARE_PACKAGES=(sshfs openssh-server)
