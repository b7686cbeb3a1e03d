/*
 * Real files, links, a named pipe and folders in a temporary directory drive two layers:
 * whole-file reads and atomic writes, and sets of files that are committed together. The read
 * tests tell a file that is empty, which gives an empty string, from one that gives no value at
 * all. The set tests build on those calls: they lay out by hand the temporary files and journal a
 * broken commit would leave, run recovery, then read the folder back. Expected refusals run inside
 * a log capture, which has to be ended before the next one begins.
 */
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <vector>

using namespace tv;

namespace {

TEST(Files, ReadsWholeFilesAndTheirStart) {
    tvtest::TempDir dir{"files"};
    // The closing "end" makes a whole read, 100003 bytes, differ from any shorter prefix of x's.
    const std::string big(100000, 'x'), file = dir.slash() + "big.bin", empty = dir.slash() + "empty.bin";
    ASSERT_TRUE(Files::WriteAtomic(file, big + "end"));
    ASSERT_TRUE(Files::WriteAtomic(empty, ""));
    EXPECT_EQ(Files::ReadAll(file), big + "end");
    EXPECT_EQ(Files::ReadPrefix(file, 256), std::string(256, 'x'));
    // A limit above the file's size is no error: 200000 asked of 100003 bytes gives just those
    // 100003.
    EXPECT_EQ(Files::ReadPrefix(file, 200000), big + "end");
    EXPECT_EQ(Files::ReadAll(empty), "");
    EXPECT_EQ(Files::ReadPrefix(empty, 256), "");
    EXPECT_EQ(Files::ReadAll(dir.slash() + "missing"), std::nullopt);
    EXPECT_EQ(Files::ReadPrefix(dir.slash() + "missing", 256), std::nullopt);
    Log::BeginCapture();
    EXPECT_EQ(Files::ReadAll(dir.path()), std::nullopt) << "a folder is no file";
    EXPECT_EQ(Log::EndCapture().size(), 1u);
}

// Whatever is no regular file, or is far larger than any file the game reads, is refused at once.
TEST(Files, OnlyARegularFileOfABoundedSizeIsRead) {
    tvtest::TempDir dir{"files"};
    const std::string fifo = dir / "fifo", zero = dir / "zero", huge = dir / "huge", loop = dir / "loop";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    // The relative target "loop" is looked up in the link's own folder, so the link leads back to
    // itself and can never be opened.
    std::filesystem::create_symlink("loop", loop);
    std::ofstream(huge, std::ios::binary).put('x');
    // Growing the file fills it with zero bytes after the one 'x', which is why its 16-byte prefix
    // is 'x' and 15 zeros.
    std::filesystem::resize_file(huge, Files::kMaxRead + 1); // sparse
    for (const std::string& path : {fifo, zero, huge, loop}) {
        SCOPED_TRACE(path);
        Log::BeginCapture();
        EXPECT_EQ(Files::ReadAll(path), std::nullopt);
        // The size bound holds for whole reads; a prefix of the oversized file is still given,
        // since only 16 bytes are taken.
        EXPECT_EQ(Files::ReadPrefix(path, 16), path == huge ? std::optional<std::string>(std::string(1, 'x') + std::string(15, '\0'))
                                                            : std::nullopt);
        Log::EndCapture();
        // Being present is not being readable: even the link to itself counts as there.
        EXPECT_TRUE(Files::Present(path));
    }
    std::filesystem::resize_file(huge, Files::kMaxRead);
    EXPECT_EQ(Files::ReadAll(huge).value_or("").size(), Files::kMaxRead) << "the bound itself is read";
}

// A set of one folder lands whole at the next start however its commit was cut short; what a
// write left behind goes, and a damaged journal puts nothing in place.
TEST(FileSet, RecoverFinishesACommitCutShortAndRemovesLeftovers) {
    tvtest::TempDir dir{"fileset"};
    const std::string a = dir / "A.dat", b = dir / "B.dat", journal = dir / FileSet::kJournal;
    auto write = [](const std::string& path, const std::string& text) { ASSERT_TRUE(Files::WriteAtomic(path, text)); };
    struct Case {
        const char* what;
        std::string journal;
        bool finished;
    };
    const Case cases[] = {
        {"whole journal", "torvane save set\nA.dat\nB.dat\nend\n", true},
        {"journal cut short", "torvane save set\nA.dat\nB.d", false},
        {"journal without its end", "torvane save set\nA.dat\nB.dat\n", false},
        {"a name outside the folder", "torvane save set\n../A.dat\nB.dat\nend\n", false},
        {"no journal", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(a, "old");
        write(b, "old");
        // B has no temporary file here, so recovery must accept a journal name with nothing left
        // to move and leave that file as it is.
        write(a + ".tmp", "new"); // the commit had put B in place, not yet A
        write(dir / "Other.dat.tmp", "half");
        if (!c.journal.empty()) write(journal, c.journal);
        Log::BeginCapture();
        EXPECT_EQ(FileSet::Recover(dir.str()), c.finished ? 1 : 0);
        Log::EndCapture();
        EXPECT_EQ(Files::ReadAll(a), c.finished ? "new" : "old");
        EXPECT_EQ(Files::ReadAll(b), "old");
        EXPECT_FALSE(Files::Present(a + ".tmp"));
        EXPECT_FALSE(Files::Present(dir / "Other.dat.tmp"));
        EXPECT_FALSE(Files::Present(journal));
        // This is where "../A.dat" would land if a journal name could climb out of the folder.
        EXPECT_FALSE(Files::Present(dir.path().parent_path() / "A.dat"));
    }
}

TEST(FileSet, ACommittedSetLeavesNoJournalAndRefusesFilesOfAnotherFolder) {
    tvtest::TempDir dir{"fileset"};
    std::vector<size_t> steps;
    // The hook is static and holds a reference to the local steps, so it is cleared again before
    // the second set is used.
    FileSet::afterRename = [&](size_t done) { steps.push_back(done); };
    {
        FileSet set(dir.str());
        ASSERT_TRUE(set.Write(dir / "A.dat", "a"));
        ASSERT_TRUE(set.Write(dir / "B.dat", "b"));
        ASSERT_TRUE(set.Commit());
    }
    EXPECT_EQ(steps, (std::vector<size_t>{0, 1, 2})) << "the journal first, then each rename";
    EXPECT_EQ(Files::ReadAll(dir / "B.dat"), "b");
    EXPECT_FALSE(Files::Present(dir / FileSet::kJournal));
    FileSet::afterRename = nullptr;

    tvtest::TempDir other{"fileset"};
    FileSet set(dir.str());
    Log::BeginCapture();
    EXPECT_FALSE(set.Write(other / "A.dat", "x"));
    // One refused write spoils the set: its commit fails as well.
    EXPECT_FALSE(set.Commit());
    Log::EndCapture();
    EXPECT_FALSE(Files::Present(other / "A.dat"));
}

} // namespace
