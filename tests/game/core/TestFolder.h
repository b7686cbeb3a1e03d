#pragma once
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "support/TempDir.h"

// Points the persistent data folder at a fresh temporary folder for one test.
class TestFolder {
public:
    TestFolder() : mDir("core"), mPath(mDir.slash()), mOldPath(tv::Application::persistentDataPath) {
        tv::Application::persistentDataPath = mPath;
        tv::Log::SetEcho(false);
    }
    ~TestFolder() { tv::Application::persistentDataPath = mOldPath; }
    const std::string& Path() const { return mPath; }

private:
    tvtest::TempDir mDir;
    std::string mPath;
    std::string mOldPath;
};
