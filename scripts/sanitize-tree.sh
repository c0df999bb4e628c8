# The sanitizer tree (build/sanitize), shared by scripts/test and scripts/fuzz:
# clang with AddressSanitizer and UndefinedBehaviorSanitizer for every test,
# instrumented for libFuzzer so that the same objects serve the fuzz targets.
# Sourced; defines functions only.

tb_configure_sanitize_tree() {
  local root=$1
  cmake -S "$root" -B "$root/build/sanitize" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DTB_WERROR=ON -DTB_FUZZ=ON \
    -DTB_TOOLS=OFF
}
