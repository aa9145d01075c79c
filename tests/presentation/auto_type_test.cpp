// The typewriter: letter by letter into a UI text, from code or by itself from scene data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text.h"
#include "platform/ui/utf8.h"
#include "presentation/AutoType.h"
#include "support/game_fixture.h"

using namespace rr;

namespace {

// Every test starts with a `label` reading "old", so untouched text can be told from emptied text,
// and with a `typer` on the same entity. One frame has already run by then.
class AutoTypeTest : public GameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameFixture::SetUp());
        Entity* e = scene().createEntity("Credits");
        label = e->addComponent<Text>();
        label->text = "old";
        typer = e->addComponent<AutoType>();
        frames(1);
    }
    // The text after each of `n` frames.
    std::vector<std::string> watch(int n) {
        // Samples are taken after a frame, so seen[0] is one frame past the call; the text at the
        // call itself has to be read before watching.
        std::vector<std::string> seen;
        for (int i = 0; i < n; ++i) {
            frames(1);
            seen.push_back(label->text);
        }
        return seen;
    }
    Text* label = nullptr;
    AutoType* typer = nullptr;
};

struct PauseCase {
    const char* name;
    float letterPause, fps;
    std::vector<std::string> seen; // after each frame; the first letter comes with the call
};

class LetterPause : public AutoTypeTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(LetterPause, EachLetterWaitsAFrameAndThenItsPause) {
    const PauseCase& c = GetParam();
    // At 20 fps a frame is 0.05 s, so a pause of 0.1 s takes two. With the frame each letter waits
    // first, "Hi" shows in the third sample and "Hi!" in the sixth.
    frameTime = 1.0f / c.fps;
    typer->letterPause = c.letterPause;
    typer->typeText(label, "Hi!");
    EXPECT_EQ(label->text, "H") << "the old text goes and the first letter comes at once";
    EXPECT_EQ(typer->message, "Hi!");
    EXPECT_EQ(watch(static_cast<int>(c.seen.size())), c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, LetterPause,
    ::testing::Values(
        // one frame, then 0.1 s: a letter every third frame at 20 fps
        PauseCase{
            "TenthOfASecondAt20Fps", 0.1f, 20, {"H", "H", "Hi", "Hi", "Hi", "Hi!", "Hi!", "Hi!", "Hi!"}},
        // no pause still takes the frame and the pause's own frame
        PauseCase{"NoPauseAt60Fps", 0.0f, 60, {"H", "Hi", "Hi", "Hi!", "Hi!", "Hi!"}}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

TEST_F(AutoTypeTest, AnEmptyMessageLeavesTheTextEmptyAndEndsAtOnce) {
    typer->typeText(label, "");
    EXPECT_EQ(label->text, "");
    label->text = "set later";
    watch(10);
    EXPECT_EQ(label->text, "set later") << "nothing is left typing";
}

TEST_F(AutoTypeTest, TypingAgainEmptiesTheTextWhileTheEarlierRoutineGoesOnWithItsOwnLetters) {
    typer->letterPause = 0;
    typer->typeText(label, "abc");
    frames(1); // "a", and the first routine is waiting for its pause
    typer->typeText(label, "XYZ");
    EXPECT_EQ(label->text, "X");
    EXPECT_EQ(typer->message, "XYZ");
    watch(20);
    // The second call wipes the first routine's "a" but does not stop it, so "b" and "c" still
    // arrive among the new letters and make five in all. How the two interleave is left open; the
    // letters are told apart by case, as capitals come before 'a' in ASCII.
    std::string earlier, later;
    for (char ch : label->text)
        (ch >= 'a' ? earlier : later) += ch;
    EXPECT_EQ(earlier, "bc");
    EXPECT_EQ(later, "XYZ");
    EXPECT_EQ(label->text.size(), 5u);
}

TEST_F(AutoTypeTest, ALetterIsAWholeCharacterSoTheTextNeverBreaksInsideOne) {
    // With no pause a letter takes two frames, so "Zo" is seen[2] and "Zoë" seen[4]. Twelve
    // characters need 22 frames after the first letter, which 40 cover. A text cut between the
    // bytes of ë, © or ✓ would decode to the replacement character.
    typer->letterPause = 0;
    const std::string credits = "Zoë © 2026 ✓";
    typer->typeText(label, credits);
    std::vector<std::string> seen{label->text};
    for (const auto& s : watch(40))
        seen.push_back(s);
    for (const auto& s : seen)
        EXPECT_EQ(decodeUtf8(s).find(kReplacementCharacter), std::u32string::npos) << s;
    EXPECT_EQ(seen.back(), credits);
    EXPECT_EQ(seen[2], "Zo");
    EXPECT_EQ(seen[4], "Zoë");
}

TEST_F(AutoTypeTest, TypingStopsWhenItsTextGoes) {
    typer->typeText(label, "a long line");
    Entity* other = scene().createEntity("Other");
    Text* gone = other->addComponent<Text>();
    typer->typeText(gone, "another long line");
    scene().destroy(other);
    watch(30); // the routine typing into the removed text ends instead of writing through a stale handle
    EXPECT_EQ(label->text.substr(0, 1), "a");
}

TEST_F(AutoTypeTest, NoTextToTypeIntoIsLoggedAndTypesNothing) {
    LogCapture log;
    typer->typeText(nullptr, "hello");
    EXPECT_TRUE(log.contains("AutoType.typeText on /Credits was given no text to type into"));
    EXPECT_EQ(label->text, "old");
}

TEST_F(AutoTypeTest, FromSceneDataItTypesItsMessageFromTheStartEachTimeItIsEnabled) {
    Entity* panel = scene().createEntity("CreditsPanel");
    // Hidden before the component is added, so that its fields can be filled in first; the typing
    // comes with setActive(true).
    panel->setActive(false);
    Text* body = scene().createEntity("Body", panel)->addComponent<Text>();
    auto* credits = panel->addComponent<AutoType>();
    credits->letterPause = 0;
    credits->typeOnEnable = body;
    credits->autoMessage = "Road Rot";
    EXPECT_EQ(body->text, "") << "nothing types while the panel is hidden";
    panel->setActive(true);
    EXPECT_EQ(body->text, "R");
    EXPECT_EQ(credits->message, "Road Rot");
    frames(4);
    EXPECT_EQ(body->text, "Roa");
    // Hiding the panel ends the running routine, unlike a second typeText. Otherwise the "d Rot"
    // it still had to type would be mixed into the new copy. The eight characters need 14 frames
    // after the first, so 30 leave time for stray letters to show.
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_EQ(body->text, "R") << "shown again, it starts over";
    frames(30);
    EXPECT_EQ(body->text, "Road Rot") << "one copy, not two";
}

TEST_F(AutoTypeTest, WithoutATextFromSceneDataNothingTypesByItself) {
    // typeOnEnable stays unset, and that alone keeps the message from being typed: the component
    // goes through the same off and on as the panel above.
    typer->autoMessage = "ignored";
    typer->entity().setActive(false);
    typer->entity().setActive(true);
    watch(5);
    EXPECT_EQ(label->text, "old");
}

} // namespace
