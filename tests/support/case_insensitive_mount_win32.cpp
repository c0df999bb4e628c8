/*
 * No mount is made here; Missing always gives the reason, so tests skip.
 */
#include "case_insensitive_mount.h"

namespace tb::testing {

CaseInsensitiveMount::CaseInsensitiveMount(const std::filesystem::path&)
    : missing_("mounting an image is a Linux test") {}

CaseInsensitiveMount::~CaseInsensitiveMount() = default;

}  // namespace tb::testing
