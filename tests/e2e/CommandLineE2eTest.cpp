/*
 * Starts the real executable through the shell and judges each run by its exit code, its text and
 * the files it leaves. RunSeeded goes through e2e::Run, which adds a data folder and a log file,
 * while RunRaw passes just the arguments it is given, so a test can leave either out or point it
 * at a bad place. A test's Folder holds the inputs and the captured output of its runs, so it has
 * to outlive them.
 */
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A fresh folder for one test, removed at its end.
struct Folder {
    std::string path = e2e::TempDir("cmdline");
    ~Folder() {
        // With an error_code these calls report failure through ec instead of throwing a
        // filesystem_error. A destructor is noexcept by default, so an exception leaving it would
        // end the whole test program.
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
};

// Runs torvane with exactly these arguments; what it printed is in out.
e2e::RunResult RunRaw(const std::string& dir, const std::string& args, std::string* out = nullptr) {
    // The shell parses args, so a quoted "" reaches the program as an empty argument. Stdout is
    // redirected first and stderr then joins it; in the other order stderr would miss the file.
    // Each call in the same dir overwrites out.txt.
    const std::string cmd = std::string(TORVANE_BINARY) + " " + args + " >" + dir + "/out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    e2e::RunResult r;
    // A child that did not exit normally gives -1, which also passes a check for a nonzero code.
    // The tests therefore look for the message too.
    r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.log = e2e::ReadFile(dir + "/out.txt");
    if (out) *out = r.log;
    return r;
}

// Plain text of Main.dat; it has to go through e2e::Encode before it is written as a save.
const char* kMain =
    "|Main^Cash:123456:78^Level:4^Points:61:60:200^Info:0:0^Native:1:0^Advertising:0^New:0:1:1"
    "|Tutorial^Main:1^Toolbox:1^Vulcanization:0^Repair:1^Computer:0^AirConditioning:1^FanBelt:0"
    "|Options^Music:0.35^Sound:0.6^Quality:2|X";

// A seeded run: its jobs as dumped, and every save file's bytes.
struct SeededRun {
    nlohmann::json jobs;
    // Keyed by bare file name, so runs in different folders can compare equal.
    std::map<std::string, std::string> saves;
};

SeededRun RunSeeded(const std::string& dir, const std::string& seed) {
    std::filesystem::create_directories(dir);
    e2e::WriteFile(dir + "/Main.dat", e2e::Encode(kMain));
    const std::string dump = dir + "/dump.json";
    // At --dt 0.02 the 300 frames cover 6 seconds. The dump comes before the pause, whereas the
    // saves are read after the process has ended.
    auto script = e2e::Script(dir, "frames 300\ndump " + dump + "\npause\nframes 2\n");
    auto r = e2e::Run(dir, "--headless --dt 0.02 --seed " + seed + " --script " + script);
    // An ASSERT would not compile here, since it returns void from a function that has a result.
    // The caller checks the jobs before using them.
    EXPECT_EQ(r.code, 0) << r.log;
    SeededRun s;
    s.jobs = e2e::ReadJson(dump)["jobs"];
    // Other files stay out of the comparison: script.txt, for one, contains the folder's path and
    // would differ between runs.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".dat") s.saves[e.path().filename().string()] = e2e::ReadFile(e.path().string());
    return s;
}

TEST(CommandLineE2e, TheSameSeedGivesTheSameJobsAndTheSameSaveBytes) {
    Folder f;
    const SeededRun a = RunSeeded(f.path + "/a", "5");
    const SeededRun b = RunSeeded(f.path + "/b", "5");
    const SeededRun c = RunSeeded(f.path + "/c", "6");
    // Without this, two runs that made no jobs would count as equal.
    ASSERT_TRUE(a.jobs.is_object() && !a.jobs["mList"].empty()) << a.jobs.dump();
    EXPECT_EQ(a.jobs, b.jobs);
    EXPECT_NE(a.jobs, c.jobs) << "another seed, other jobs";
    ASSERT_TRUE(a.saves.count("Orders.dat") && a.saves.count("Main.dat"));
    // The first unit of a save is the key the rest is XORed with, so equal contents under another
    // key would give other bytes.
    EXPECT_EQ(a.saves, b.saves) << "same scramble key and same contents";
}

TEST(CommandLineE2e, BadInputStopsBeforeTheFirstFrameWithAMessage) {
    Folder f;
    const std::string d = f.path;
    struct Case {
        std::string args;
        std::string message;
    };
    const std::string early = d + "/early.json";
    // The first line would write early.json if lines ran as they were read; the bad third line has
    // to be found before that.
    const std::string late = e2e::Script(d, "dump " + early + "\nframes 200\nquit now please\n");
    e2e::WriteFile(d + "/wait.txt", "seconds 1e30\n");
    e2e::WriteFile(d + "/hold.txt", "hold left 1e30\n");
    // 18446744073709551616 is 2^64, one more than 64 unsigned bits can hold. The second case hands
    // over a folder as the script.
    const Case cases[] = {
        {"--headless --script " + late, "script.txt:3: quit now please"},
        {"--headless --script " + d, "not a file"},
        {"--headless --seed -5", "--seed"},
        {"--headless --seed 18446744073709551616", "--seed"},
        {"--offscreen --size 800x600junk", "--size"},
        {"--headless --data-dir \"\"", "--data-dir"},
        {"--dump-texts en --bogus", "unknown option --bogus"},
        {"--dump-texts en --seed abc", "--seed"},
        {"--headless --dt 1e-40", "--dt"},
        {"--headless --dt 1e-7", "--dt"},
        {"--offscreen --screenshot " + d + "/x.jpg", ".png"},
        {"--offscreen --screenshot " + d + "/missing/dir/x.png", "does not exist"},
        {"--headless --script " + d + "/wait.txt", "wait.txt:1: seconds 1e30"},
        {"--headless --script " + d + "/hold.txt", "hold.txt:1: hold left 1e30"},
    };
    for (const Case& c : cases) {
        std::string out;
        // Cases without their own --data-dir get one inside the test's folder; the case that tests
        // the option must not have it overridden.
        const std::string dataDir = c.args.find("--data-dir") == std::string::npos ? " --data-dir " + d + "/data" : "";
        const auto r = RunRaw(d, c.args + dataDir + " --frames 5", &out);
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
    }
    EXPECT_FALSE(std::filesystem::exists(early)) << "the script's first line ran before its third was checked";
    EXPECT_FALSE(std::filesystem::exists(d + "/missing")) << "a screenshot makes no folder";
}

TEST(CommandLineE2e, ALogOrDataFolderThatCannotBeWrittenEndsTheRun) {
    Folder f;
    std::string out;
    auto r = RunRaw(f.path, "--headless --frames 5 --data-dir " + f.path + "/data --log " + f.path + "/none/run.log", &out);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(out.find("log file"), std::string::npos) << out;
    // A log that opens, yet takes no line.
    if (std::filesystem::exists("/dev/full")) {
        r = RunRaw(f.path, "--headless --frames 5 --data-dir " + f.path + "/data --log /dev/full", &out);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(out.find("log file"), std::string::npos) << out;
    }

    // A folder nothing can be saved in: read-only for a user; root writes anywhere but /proc.
    std::string locked = "/proc";
    if (::geteuid() != 0) {
        locked = f.path + "/locked";
        std::filesystem::create_directories(locked);
        // This replaces the whole permission set, so the folder can be listed and entered but
        // takes no new files. Being empty, it can still be removed at the end, as that needs write
        // permission on its parent.
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    r = RunRaw(f.path, "--headless --frames 5 --data-dir " + locked, &out);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(out.find("data folder"), std::string::npos) << out;
}

TEST(CommandLineE2e, DumpIntoAMissingFolderFailsAndCreatesNothing) {
    Folder f;
    auto script = e2e::Script(f.path, "frames 2\ndump " + f.path + "/no/such/dump.json\n");
    auto r = e2e::Run(f.path, "--headless --dt 0.02 --script " + script);
    EXPECT_NE(r.code, 0);
    // e2e::Run returns run.log rather than the printed output, so the message has to reach the log
    // itself.
    EXPECT_NE(r.log.find("does not exist"), std::string::npos) << r.log;
    EXPECT_FALSE(std::filesystem::exists(f.path + "/no"));
}

} // namespace
