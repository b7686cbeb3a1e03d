#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tv;

namespace {

TEST(Files, ReadsWholeFilesAndTheirStart) {
    tvtest::TempDir dir{"files"};
    const std::string big(100000, 'x'), file = dir.slash() + "big.bin", empty = dir.slash() + "empty.bin";
    ASSERT_TRUE(Files::WriteAtomic(file, big + "end"));
    ASSERT_TRUE(Files::WriteAtomic(empty, ""));
    EXPECT_EQ(Files::ReadAll(file), big + "end");
    EXPECT_EQ(Files::ReadPrefix(file, 256), std::string(256, 'x'));
    EXPECT_EQ(Files::ReadPrefix(file, 200000), big + "end");
    EXPECT_EQ(Files::ReadAll(empty), "");
    EXPECT_EQ(Files::ReadPrefix(empty, 256), "");
    EXPECT_EQ(Files::ReadAll(dir.slash() + "missing"), std::nullopt);
    EXPECT_EQ(Files::ReadPrefix(dir.slash() + "missing", 256), std::nullopt);
    Log::BeginCapture();
    EXPECT_EQ(Files::ReadAll(dir.path()), std::nullopt) << "a folder is no file";
    EXPECT_EQ(Log::EndCapture().size(), 1u);
}

} // namespace
