#pragma once
// A folder of the test's own under the temporary folder ($TMPDIR), removed with all it holds.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace tvtest {

class TempDir {
public:
    // A new, empty folder named torvane-TAG-XXXXXX.
    explicit TempDir(const std::string& tag = "test") {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / ("torvane-" + tag + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
        mPath = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    std::string str() const { return mPath.string(); }
    // With a trailing slash, the form the data and asset folders take.
    std::string slash() const { return mPath.string() + "/"; }
    std::string operator/(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

namespace detail {
inline std::vector<std::unique_ptr<TempDir>>& TestOwned() {
    static std::vector<std::unique_ptr<TempDir>> dirs;
    return dirs;
}
class TempDirCleanup : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { TestOwned().clear(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { TestOwned().clear(); }
};
inline const bool kCleanupInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TempDirCleanup);
    return true;
}();
} // namespace detail

// A folder that lives until the running test ends, passed or failed.
inline std::string TestTempDir(const std::string& tag = "test") {
    (void)detail::kCleanupInstalled;
    detail::TestOwned().push_back(std::make_unique<TempDir>(tag));
    return detail::TestOwned().back()->str();
}

} // namespace tvtest
