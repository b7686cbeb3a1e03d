#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

// Points the persistent data folder at a fresh temporary folder for one test.
class TestFolder {
public:
    TestFolder() {
        char tmpl[] = "/tmp/torvane_core_XXXXXX";
        if (const char* dir = mkdtemp(tmpl)) {
            mPath = std::string(dir) + "/";
        } else {
            mPath = "/tmp/torvane_core_" + std::to_string(::getpid()) + "/";
            std::filesystem::create_directories(mPath);
        }
        mOldPath = tv::Application::persistentDataPath;
        tv::Application::persistentDataPath = mPath;
        tv::Log::SetEcho(false);
    }
    ~TestFolder() {
        tv::Application::persistentDataPath = mOldPath;
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
    std::string mOldPath;
};
