/*
 * Checks that two TempDirs with one tag get different empty folders under TMPDIR, and that leaving
 * their scope removes them with nested contents.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Sets TMPDIR for the life of the object.
class ScopedTmpDir {
public:
    explicit ScopedTmpDir(const std::string& value) {
        // The old value is copied because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TMPDIR")) mOld = old, mHad = true;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~ScopedTmpDir() {
        if (mHad) ::setenv("TMPDIR", mOld.c_str(), 1);
        else ::unsetenv("TMPDIR");
    }

private:
    std::string mOld;
    bool mHad = false;
};

TEST(TempDir, EachIsNewUnderTmpdirAndGoesWithItsContents) {
    // Made before TMPDIR changes, so it outlives the inner folders and can show that nothing of
    // them is left.
    tvtest::TempDir outer("outer");
    fs::path a, b;
    {
        const ScopedTmpDir tmp(outer.str());
        tvtest::TempDir first("same");
        tvtest::TempDir second("same");
        a = first.path();
        b = second.path();
        EXPECT_NE(a, b);
        EXPECT_EQ(a.parent_path(), outer.path());
        EXPECT_TRUE(fs::is_directory(a));
        EXPECT_TRUE(fs::is_empty(a));
        EXPECT_EQ(first.slash(), a.string() + "/");
        fs::create_directories(a / "deep" / "er");
        std::ofstream(first / "deep/er/file.txt") << "x";
        std::ofstream(second / "file.txt") << "y";
    }
    // Only the paths were kept; the folders went at the closing brace.
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::is_empty(outer.path()));
}

} // namespace
