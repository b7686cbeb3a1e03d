#include "engine/assets/Resources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tv;

namespace {

// A folder loaded whole gives each name the file a single load finds: the first root that has the
// name, and there the first extension of the type (text: .txt, .json, .csv).
TEST(Resources, LoadingAFolderFindsTheFilesOneLoadFinds) {
    tvtest::TempDir first{"roots"}, second{"roots"};
    const std::string folder = "Order" + std::filesystem::path(first.path()).filename().string();
    auto put = [&](const tvtest::TempDir& root, const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(root.path()) / folder);
        std::ofstream(std::filesystem::path(root.path()) / folder / name) << text;
    };
    put(first, "a.json", "first a.json");
    put(second, "a.txt", "second a.txt");
    put(first, "b.csv", "first b.csv");
    put(first, "b.txt", "first b.txt");
    put(second, "c.csv", "second c.csv");
    put(second, "c.json", "second c.json");
    Resources::AddRoot(first.path());
    Resources::AddRoot(second.path());

    const auto all = Resources::LoadAll<TextAsset>(folder);
    ASSERT_EQ(all.size(), 3u);
    const char* want[] = {"first a.json", "first b.txt", "second c.json"};
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->text, want[i]);
        EXPECT_EQ(all[i]->path, folder + "/" + all[i]->name);
    }
    Resources::ClearCache();
    for (size_t i = 0; i < all.size(); ++i) {
        auto one = Resources::Load<TextAsset>(all[i]->path);
        ASSERT_TRUE(one);
        EXPECT_EQ(one->text, want[i]);
    }
    Resources::ClearCache();
}

} // namespace
