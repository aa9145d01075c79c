// The input script: reading it a line at a time, the messages bad lines get, and playing it.
#include "platform/app/input_script.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace rr {
namespace {

// Exercises the script from text to effect: parseInputScript turns text into events or an error
// naming the line, checkInputScript reads a stream for errors and time order, and
// InputScriptPlayer plays a file or a list of events. The player moves only when feed() is given
// the current time, and what it plays is read back through the static Input calls. Bad scripts and
// unreadable files are reported as text, which the tests compare by its beginning or as a whole.
TEST(InputScript, AByteOrderMarkAtTheStartIsNotPartOfTheFirstLine) {
    // The literal is split because a hex escape takes in every hex digit that follows, and the "0"
    // of the first line would become part of the last byte.
    ParsedScript ps = parseInputScript("\xEF\xBB\xBF"
                                       "0 tilt -0.8\n1 quit\n");
    ASSERT_EQ(ps.error, "");
    ASSERT_EQ(ps.events.size(), 2u);
    EXPECT_EQ(ps.events[0].kind, ScriptEvent::Tilt);
    // Only at the start: elsewhere it is a malformed line like any other.
    EXPECT_NE(parseInputScript("0 quit\n\xEF\xBB\xBF"
                               "1 quit\n")
                  .error.find("line 2:"),
              std::string::npos);
}

TEST(InputScript, MessagesQuoteAShortExcerptOfTheLine) {
    struct Case {
        std::string script;
        const char* message; // the start of the message
    };
    // Far over the limit of 4096 bytes, so this line is refused for its length. The 3000-character
    // cases stay under it and reach the checks of event and key.
    const std::string longName(100000, 'x');
    const Case cases[] = {
        {"0 key-down " + longName + "\n", "line 1: longer than 4096 bytes"},
        {"0 quit\n1 jump " + std::string(3000, 'y') + "\n", "line 2: unknown event"},
        {"0 key-down " + std::string(3000, 'k') + "\n", "line 1: unknown key"},
        {"0 tilt \xC3\xA9\xC3\xA9\xC3\xA9" + std::string(200, 'z') + "\n", "line 1: expected one number"},
    };
    for (const Case& c : cases) {
        const std::string error = parseInputScript(c.script).error;
        // rfind from position 0 can match only at the start, so this asks whether the error begins
        // with the message.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error.substr(0, 200);
        // The bound holds for the line of 100000 characters too: the message must not grow with
        // its input.
        EXPECT_LT(error.size(), 250u) << error.substr(0, 300);
        EXPECT_NE(error.find("...\""), std::string::npos) << error;
    }
    // Cut on a character's first byte, never inside one.
    EXPECT_EQ(scriptExcerpt("ab\xC3\xA9"
                            "cd",
                            3),
              "ab...");
    // Five bytes fit within sixty, so no dots are added. Above, the limit of 3 falls between the
    // two bytes of the accented letter, so the cut moves back to 2 and leaves "ab".
    EXPECT_EQ(scriptExcerpt("short", 60), "short");
}

TEST(InputScript, TheCheckTellsWhetherTimesEverGoBack) {
    struct Case {
        const char* script;
        bool inOrder;
        const char* error;
    };
    // Two events at time 0 still count as in order; only 3 followed by 1 goes back. In the last
    // case the bad second line gives an error while the order flag stays true.
    const Case cases[] = {
        {"0 tilt 1\n0 tilt 0\n# note\n2.5 quit\n", true, ""},
        {"3 quit\n1 tilt 1\n", false, ""},
        {"0 tilt 1\n1 tilt\n", true, "line 2: expected one number"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.script);
        const ScriptCheck check = checkInputScript(in);
        EXPECT_EQ(check.inTimeOrder, c.inOrder) << c.script;
        EXPECT_EQ(check.error.rfind(c.error, 0), 0u) << check.error;
    }
}

TEST(InputScript, AFilePlaysTheSameAsItsEventsInMemory) {
    Engine engine; // first and gone last: the test plays on an engine of its own
    TempFolder folder("rr-script");
    const std::string text = "0 tilt -0.5\n0.5 key-down Left\n1 key-up Left\n1.5 tilt 100\n2 quit\n";
    const std::string file = folder.file("s.txt", text);
    // Braces are needed here: with parentheses the line would declare a function taking a path
    // named file.
    InputScriptPlayer fromFile{std::filesystem::path(file)};
    InputScriptPlayer fromMemory(parseInputScript(text).events);
    Scene scene;
    // Steps of 0.25 are exact in binary, so the feeds land right on 0.5, 1, 1.5 and 2. The last
    // one is at 2.25, after the quit.
    for (double now = 0; now < 2.5; now += 0.25) {
        fromFile.feed(now, scene);
        // Both players write to the same static Input, so the first one's result is copied before
        // the second is fed.
        const Vec3 a = Input::acceleration();
        const bool left = Input::getKey("Left");
        fromMemory.feed(now, scene);
        EXPECT_EQ(Input::acceleration().x, a.x) << now;
        EXPECT_EQ(Input::getKey("Left"), left) << now;
        EXPECT_EQ(fromFile.finished(), fromMemory.finished()) << now;
        EXPECT_EQ(fromFile.quitRequested(), fromMemory.quitRequested()) << now;
    }
    EXPECT_TRUE(fromFile.quitRequested());
    // The script asks for a tilt of 100, which is held to the largest acceleration allowed.
    EXPECT_EQ(Input::acceleration().x, Input::kMaxAcceleration);
}

// A script played from a file that cannot be read ends at once and says why, instead of throwing
// from the stream or waiting at a FIFO (in a child process, so that a wait fails the test).
TEST(InputScript, AFileThatCannotBeReadEndsThePlayWithTheReason) {
    TempFolder folder("rr-script");
    const std::string fifo = (folder.path() / "fifo").string();
    // Nothing ever opens the other end, so a plain blocking open for reading would wait here for
    // good.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::string error;
    };
    // The first file opens but fails when read at its start, the FIFO could block, and the device
    // would never come to an end. The last is an ordinary script, which shows that a readable file
    // is still playing before its first feed.
    for (const Case& c : {Case{"/proc/self/mem", std::string("a read failed: ") + std::strerror(EIO)},
                          Case{fifo, "it is a FIFO"}, Case{"/dev/zero", "it is a character device"},
                          Case{folder.file("fine.txt", "0 quit\n"), ""}}) {
        // The child hands back one string, so the finished state is put in front of the error and
        // both are checked by a single comparison. An empty result means that the child gave no
        // answer.
        const std::optional<std::string> said = inChild(
            [&] {
                Engine engine;
                InputScriptPlayer player{std::filesystem::path(c.file)};
                return std::string(player.finished() ? "finished: " : "playing: ") + player.error();
            },
            30);
        ASSERT_TRUE(said) << c.file << " did not come back";
        EXPECT_EQ(*said, (c.error.empty() ? "playing: " : "finished: ") + c.error) << c.file;
    }
}

TEST(InputScript, AButtonThatIsNotThereHoldsTheScriptAndSaysSinceWhen) {
    InputScriptPlayer player(parseInputScript("1 button Nowhere\n2 quit\n").events);
    Scene scene;
    // The button event is due at 1, so at 0.5 there is nothing to wait for yet.
    player.feed(0.5, scene);
    EXPECT_EQ(player.waitingFor(), nullptr);
    player.feed(1.5, scene);
    player.feed(9, scene);
    ASSERT_NE(player.waitingFor(), nullptr);
    EXPECT_EQ(player.waitingFor()->text, "Nowhere");
    EXPECT_EQ(player.waitingFor()->line, 1);
    // The wait counts from the first feed that found the event due: 1.5, not the script's own time
    // of 1 and not the later feed at 9.
    EXPECT_EQ(player.waitingSince(), 1.5);
    // The quit was due at 2 and the time is now 9, but events keep their order, so it stays behind
    // the missing button.
    EXPECT_FALSE(player.quitRequested());
}

} // namespace
} // namespace rr
