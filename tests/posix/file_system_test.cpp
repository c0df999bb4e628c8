#include "platform/posix/posix_file_system.h"

#include <gtest/gtest.h>

namespace tb::posix {
namespace {

TEST(PosixFileSystemTest, SeparatorIsSlash) { EXPECT_EQ(PosixFileSystem().Separator(), '/'); }

}  // namespace
}  // namespace tb::posix
