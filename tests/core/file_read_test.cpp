// Reading and writing plain files: what each kind of path gets, and that nothing blocks or throws.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>

#include <sys/stat.h>

#include "platform/core/file_read.h"
#include "support/process.h"
#include "support/temp_folder.h"

using namespace rr;
namespace fs = std::filesystem;

namespace {

// Every read runs in a child process: a FIFO's open that waits, or a device read for ever, fails
// its case after a while instead of holding up the tests.
constexpr double kLimit = 30;

// gtest builds a new fixture, and with it a new TempFolder, for each test. Every test here makes a
// FIFO named "fifo", and mkfifo fails on a name that already exists.
class FileReadTest : public ::testing::Test {
  protected:
    TempFolder temp{"rr-file-read"};
    std::string path(const std::string& name) const { return (temp.path() / name).string(); }
    // Uses EXPECT because gtest's ASSERT macros return without a value, so they do not compile in
    // a function that returns a string.
    std::string fifo(const std::string& name) const {
        const std::string p = path(name);
        EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0) << std::strerror(errno);
        return p;
    }
};

TEST_F(FileReadTest, AWholeFileIsItsBytesAndAnythingElseIsRefusedWithTheReason) {
    // The length is given because a plain literal would end at the NUL, after 5 bytes: 4 letters,
    // newline, NUL, 6 letters and \xff make 13.
    const std::string bytes = std::string("line\n\0binary\xff", 13);
    temp.file("five.txt", "12345");
    temp.file("bytes.bin", bytes);
    std::ofstream(path("empty.txt")).flush();
    // The inner call also makes the FIFO that the "a FIFO" case names, so this must come before
    // the cases run.
    fs::create_symlink(fifo("fifo"), path("to-fifo"));
    struct Case {
        std::string label;
        std::string path;
        // Inclusive: the 5 bytes of five.txt are read at cap 5 and refused at cap 4.
        size_t cap;
        std::string bytes; // when read
        // Empty means a read is expected, so a refusal case must give its text here.
        std::string error; // in the refusal, when refused
    };
    const Case cases[] = {
        {"a regular file", path("bytes.bin"), 100, bytes, ""},
        {"an empty file", path("empty.txt"), 100, "", ""},
        {"a file at the cap", path("five.txt"), 5, "12345", ""},
        {"a file above the cap", path("five.txt"), 4, "", "it is larger than 4 bytes"},
        // Files under /proc say they are empty: their size is no limit, and the cap still holds.
        {"a file that says it is empty", "/proc/self/maps", 10, "", "it is larger than 10 bytes"},
        {"memory that cannot be read", "/proc/self/mem", 100, "",
         std::string("a read failed: ") + std::strerror(EIO)},
        {"a FIFO", path("fifo"), 100, "", "it is a FIFO"},
        {"a link to a FIFO", path("to-fifo"), 100, "", "it is a FIFO"},
        {"a device that never ends", "/dev/zero", 100, "", "it is a character device"},
        {"a folder", temp.path().string(), 100, "", "it is a folder"},
        {"nothing", path("none.txt"), 100, "", std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> said = inChild(
            [&] {
                // The child answers with one string, so a prefix tells the outcomes apart: an
                // empty file gives "read:", which no refusal can equal.
                Result<std::string> f = readWholeFile(c.path, c.cap);
                return f.ok() ? "read:" + *f : "refused:" + f.error();
            },
            kLimit);
        // Stops the test here, since an empty optional must not be dereferenced below.
        ASSERT_TRUE(said) << c.label << ": did not come back";
        EXPECT_EQ(*said, c.error.empty() ? "read:" + c.bytes : "refused:" + c.error) << c.label;
    }
    // A refusal becomes empty text through valueOr, so it fails the search just as a read that
    // trusted the reported size of zero would.
    EXPECT_TRUE(readWholeFile("/proc/self/status", 1 << 20).valueOr({}).find("Pid:") != std::string::npos)
        << "a file that says it is empty is read to its end";
}

TEST_F(FileReadTest, AStreamedFileReadsAgainFromItsStartAndAFailedReadEndsItWithTheReason) {
    // The "end" added after the x's shows a lost tail or chunks out of order, which x's alone
    // would not.
    const std::string text(40000, 'x'); // more than one buffer's worth
    ReadFile file(temp.file("long.txt", text + "end"));
    ASSERT_TRUE(file.ok()) << file.error();
    std::istream in(&file);
    for (int pass = 0; pass < 2; ++pass) {
        // The iterators take bytes straight from the buffer, so whitespace is kept. Parentheses in
        // place of the braces would declare a function.
        const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(got, text + "end") << "pass " << pass;
        EXPECT_TRUE(file.ok()) << file.error();
        Status rewound = file.rewind();
        ASSERT_TRUE(rewound) << rewound.error();
        in.clear();
    }

    // The open is expected to succeed and the first read to fail, hence "0 bytes" plus the reason.
    // These iterators bypass the stream's own catching of exceptions, so one thrown by the buffer
    // would escape.
    const std::optional<std::string> said = inChild(
        [] {
            ReadFile mem("/proc/self/mem");
            if (!mem.ok()) return "not opened: " + mem.error();
            std::istream in(&mem);
            const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            return std::to_string(got.size()) + " bytes, " + mem.error();
        },
        kLimit);
    ASSERT_TRUE(said) << "the stream library's exception, or a wait";
    EXPECT_EQ(*said, std::string("0 bytes, a read failed: ") + std::strerror(EIO));

    const std::string pipe = fifo("fifo");
    // An empty optional never equals a string, so a child that hangs fails this line without a
    // separate check.
    EXPECT_EQ(inChild([&] { return ReadFile(pipe).error(); }, kLimit), "it is a FIFO");
}

TEST_F(FileReadTest, AFileToWriteMayBeNewOrAFileButNoFifoDeviceOrFolder) {
    struct Case {
        // Building the list also creates old.json and the FIFO; new.json is only named, which the
        // last check relies on.
        std::string path;
        std::string why;
    };
    const Case cases[] = {
        {path("new.json"), ""},
        {temp.file("old.json", "{}"), ""},
        {path("no folder/new.json"), ""}, // the open says why
        {fifo("fifo"), "it is a FIFO"},
        {"/dev/null", "it is a character device"},
        {temp.path().string(), "it is a folder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notAFileToWrite(c.path), c.why) << c.path;
    EXPECT_FALSE(fs::exists(path("new.json"))) << "looking makes nothing";
}

} // namespace
