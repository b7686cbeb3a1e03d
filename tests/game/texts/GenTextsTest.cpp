/*
 * Drives the Python text generator as a separate process and judges it by exit status, printed
 * messages and generated source. Run writes the data file, builds a shell command and keeps the
 * combined output in mOutput; Generated reads back what an "--out" run left in the same scratch
 * folder, so it has to come after such a run. Each call to Run replaces the previous output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs the text generator on one small data file in a scratch folder.
class GenTexts : public ::testing::Test {
protected:
    // Exit code of the generator; its messages land in mOutput.
    int Run(const std::string& data, const std::string& mode = "--check", const std::string& code = "en") {
        // The file name carries the language code, so passing another code changes what the
        // generator sees without touching the data.
        const fs::path file = mDir / (code + ".txt");
        // Binary mode keeps bytes such as "\r" exactly as the test wrote them. The temporary
        // stream closes at the end of this statement, so the file is complete before the command
        // starts.
        std::ofstream(file, std::ios::binary) << data;
        const fs::path log = mDir / "out.log";
        std::string command = "python3 \"" TORVANE_SOURCE_DIR "/tools/gen_texts.py\" --names \"" TORVANE_SOURCE_DIR
                              "/game/texts/TranslateState.def\" ";
        // Every mode other than "--check" ends up as "--out" with a fixed target, out.cpp.
        command += mode == "--check" ? "--check" : "--out \"" + (mDir / "out.cpp").string() + "\"";
        // Paths are quoted in case they contain spaces. stderr is redirected after stdout so that
        // both end up in the log.
        command += " \"" + file.string() + "\" > \"" + log.string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        mOutput = ss.str();
        return status;
    }

    std::string Generated() {
        std::ifstream in(mDir / "out.cpp");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Must stay declared before mDir, which is initialised from its path.
    tvtest::TempDir mFolder{"gen-texts"};
    fs::path mDir = mFolder.path();
    std::string mOutput;
};

}  // namespace

TEST_F(GenTexts, AcceptsAValidFile) {
    EXPECT_EQ(Run("# comment\n\n4 Loading \"Loading...\"\n49 _49 \"kept by number\"\n"
                  "12 Shop \"a\\u00a0b \\\"q\\\" \\\\ \\n\"\n"),
              0)
        << mOutput;
}

TEST_F(GenTexts, JoinsInfoPiecesInFileOrder) {
    // A slot may repeat only as pieces of Info here, even with another slot in between; the
    // Rejects test shows Loading failing for the same thing. The three pieces have five characters
    // each, hence the length 15 below.
    ASSERT_EQ(Run("2 Info \"Head.\"\n4 Loading \"x\"\n2 Info \"- one\"\n2 Info \"Tail:\"\n", "--out"), 0) << mOutput;
    EXPECT_NE(Generated().find("{2, \"Head.- oneTail:\", 15}"), std::string::npos) << Generated();
}

TEST_F(GenTexts, Rejects) {
    // Literals are split after a hex escape where the next character is itself a hex digit:
    // "\xA0b" would be read as one escape.
    const struct {
        const char* what;
        std::string data;
        const char* message;
    } cases[] = {
        {"unknown name", "4 Loadingg \"x\"\n", "unknown slot name"},
        {"number and name apart", "5 Loading \"x\"\n", "does not match"},
        {"slot 0", "0 Empty \"x\"\n", "slot 0"},
        {"duplicate", "4 Loading \"x\"\n7 Sound \"y\"\n4 Loading \"z\"\n", "stored twice"},
        {"raw no-break space", "4 Loading \"a\xC2\xA0" "b\"\n", "invisible"},
        {"raw zero-width space", "4 Loading \"a\xE2\x80\x8B" "b\"\n", "invisible"},
        {"raw byte order mark", "\xEF\xBB\xBF" "4 Loading \"x\"\n", "invisible"},
        {"raw tab", "4 Loading \"a\tb\"\n", "invisible"},
        {"carriage return", "4 Loading \"x\"\r\n", "invisible"},
        {"not a JSON string", "4 Loading 'x'\n", "expected"},
        {"text after the string", "4 Loading \"x\" y\n", "after the text"},
        {"bad escape", "4 Loading \"\\q\"\n", "bad text literal"},
        {"not UTF-8", "4 Loading \"\xFF\"\n", "UTF-8"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(Run(c.data), 0) << c.what;
        EXPECT_NE(mOutput.find(c.message), std::string::npos) << c.what << ": " << mOutput;
        // The message must also name the data file, so that whoever edits it can find the place.
        EXPECT_NE(mOutput.find("en.txt:"), std::string::npos) << c.what << ": " << mOutput;
    }
    // The same line passes in a file called en.txt, so here it is the code "xx" that gets refused.
    EXPECT_NE(Run("4 Loading \"x\"\n", "--check", "xx"), 0);
}
