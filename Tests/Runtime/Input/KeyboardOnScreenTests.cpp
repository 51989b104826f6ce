/*
 * Drives the engine's keyboard record and the shell's keyboard together and compares what both
 * sides report. The first test runs a table of steps on one record, and each step starts from the
 * state the step before it left. The other two open several records: one finds which keyboards may
 * hide their input, the other shows that the records share one shell keyboard. That keyboard and
 * its hooks are global, so the fixture shuts the keyboard down both before and after a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Classes/UI/Keyboard.h"
#include "PlatformDependent/iPhonePlayer/KeyboardEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/KeyboardOnScreen.h"

namespace
{
// The engine's keyboard record over the shell's keyboard, without an application: the input
// views come up at once instead of after the frame.
class KeyboardOnScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A keyboard left open earlier would break the test that expects none to exist before its
        // first record.
        KeyboardDelegate::Shutdown();
        InstallKeyboardHooks();
    }
    void TearDown() override
    {
        KeyboardDelegate::Shutdown();
        SetKeyboardHooks(nullptr);
    }
};

// What one step leaves behind. The first four members are read from the record, the last two from
// the shell.
struct State
{
    bool active, done, canceled;
    std::string text;
    bool toolbarShown, returnKeyDone;
};

// Puts all six values on one line, so a failed comparison shows the whole state and not just one
// differing flag.
std::string Describe(const State& s)
{
    return std::string("active ") + (s.active ? "1" : "0") + " done " + (s.done ? "1" : "0") + " canceled " +
           (s.canceled ? "1" : "0") + " text '" + s.text + "' toolbar " + (s.toolbarShown ? "1" : "0") +
           " return-done " + (s.returnKeyDone ? "1" : "0");
}

State Read(const KeyboardOnScreen& record)
{
    const KeyboardDelegate& shell = KeyboardDelegate::Instance();
    // Visible and active must agree in every state, so this is checked at each read instead of in
    // the table.
    EXPECT_EQ(record.isVisible(), record.isActive());
    return State{record.isActive(), record.isDone(), record.wasCanceled(), record.getText(), shell.isToolbarShown(),
                 shell.returnKeyIsDone()};
}
}

TEST_F(KeyboardOnScreenTest, StatesOfOneInput)
{
    // Declared outside the steps because the first step creates the record and the later ones go
    // on using it; the lambdas hold it by reference.
    std::unique_ptr<KeyboardOnScreen> record;
    struct Step
    {
        const char* action;
        std::function<void()> run;
        State expected;
    };
    // Null until the first step has opened the keyboard, so that step has to stay first.
    KeyboardDelegate* shell = nullptr;
    const Step steps[] = {
        {"open with a text", [&] {
             record = std::make_unique<KeyboardOnScreen>("Bowler", 0, true, false, false, false, "Your name");
             shell = &KeyboardDelegate::Instance();
         },
         {true, false, false, "Bowler", true, false}},
        {"the user types", [&] { shell->setText("Bowler 7"); }, {true, false, false, "Bowler 7", true, false}},
        {"the script sets the text", [&] { record->setText("Strike"); }, {true, false, false, "Strike", true, false}},
        {"Cancel reverts to the text given at open", [&] { shell->textInputCancel(); },
         {false, true, true, "Bowler", false, false}},
        {"shown again: no new text", [&] { record->setActive(true); }, {true, false, false, "", true, false}},
        {"a null text canceled reads empty", [&] { shell->textInputCancel(); }, {false, true, true, "", false, false}},
        {"shown again, typed, Done", [&] {
             // Showing the record again starts with an empty text, so the text read after Done is
             // the one typed here.
             record->setActive(true);
             shell->setText("Spare");
             shell->textInputDone();
         },
         {false, true, false, "Spare", false, false}},
        {"shown again, the return key", [&] {
             // Nothing is typed before the return key, so the input ends with an empty text, as
             // done and not as canceled.
             record->setActive(true);
             EXPECT_TRUE(shell->textFieldShouldReturn());
         },
         {false, true, false, "", false, false}},
        {"shown again and hidden by the engine", [&] {
             // Hiding by the engine keeps the typed text and does not count as canceled, unlike
             // Cancel, which went back to the text given at open.
             record->setActive(true);
             shell->setText("Gutter");
             record->setActive(false);
         },
         {false, true, false, "Gutter", false, false}},
        {"hidden input on a keyboard with a return key", [&] {
             // Set before the record is shown again. The next step turns it off while the keyboard
             // is up, and the toolbar must then appear without reopening.
             KeyboardOnScreen::setInputHidden(true);
             record->setActive(true);
         },
         {true, false, false, "", false, true}},
        {"shown input again", [&] { KeyboardOnScreen::setInputHidden(false); }, {true, false, false, "", true, false}},
    };
    for (const Step& step : steps)
    {
        step.run();
        const State state = Read(*record);
        EXPECT_EQ(Describe(state), Describe(step.expected)) << step.action;
    }
    // The type and the placeholder given at open must outlast all the closing and reopening above.
    EXPECT_EQ(record->keyboardType(), 0);
    EXPECT_EQ(record->placeholder(), "Your name");
    EXPECT_EQ(shell->placeholder(), "Your name");
    const KeyboardArea area = KeyboardOnScreen::GetRect();
    EXPECT_EQ((std::vector<float>{area.x, area.y, area.width, area.height}), (std::vector<float>{0, 0, 0, 0}))
        << "no keyboard is drawn here";
}

TEST_F(KeyboardOnScreenTest, HiddenInputOnlyForOneLineKeyboardsWithAReturnKey)
{
    struct Case
    {
        int keyboardType;
        bool multiline;
        bool hidden;
    };
    // Types 0 to 3 and 7 let a one-line input hide; 4, 5 and 6 do not, nor does type 0 once it is
    // multi-line.
    const Case cases[] = {{0, false, true}, {1, false, true}, {2, false, true}, {3, false, true}, {7, false, true},
                          {4, false, false}, {5, false, false}, {6, false, false}, {0, true, false}};
    KeyboardOnScreen::setInputHidden(true);
    for (const Case& c : cases)
    {
        // Each pass opens a new record on the same shell keyboard, so nothing of the previous pass
        // may stick: after type 7 hid the toolbar, type 4 must bring it back.
        KeyboardOnScreen record("", c.keyboardType, false, c.multiline, false, false, "");
        const KeyboardDelegate& shell = KeyboardDelegate::Instance();
        EXPECT_EQ(shell.isToolbarShown(), !c.hidden) << c.keyboardType << " multiline " << c.multiline;
        EXPECT_EQ(shell.returnKeyIsDone(), c.hidden) << c.keyboardType << " multiline " << c.multiline;
        EXPECT_EQ(shell.isTextViewShown(), c.multiline);
        EXPECT_TRUE(KeyboardOnScreen::isInputHidden()) << "the request stays as asked";
    }
}

TEST_F(KeyboardOnScreenTest, OneShellKeyboardForEveryRecord)
{
    EXPECT_FALSE(KeyboardDelegate::InstanceIfExists());
    KeyboardOnScreen::HideKeyboard();
    EXPECT_FALSE(KeyboardDelegate::InstanceIfExists()) << "hiding makes no keyboard";

    KeyboardOnScreen first("one", 0, false, false, false, false, "");
    KeyboardDelegate& shell = KeyboardDelegate::Instance();
    shell.setText("one typed");
    // Opening another finishes the first input and starts a new one.
    KeyboardOnScreen second("two", 0, false, true, false, false, "");
    // The first record reads the shared keyboard too, so its own "one typed" is gone and it counts
    // as active through the second one's input.
    EXPECT_EQ(first.getText(), "two");
    EXPECT_EQ(second.getText(), "two");
    EXPECT_TRUE(first.isActive());
    EXPECT_FALSE(first.isDone());
    EXPECT_TRUE(shell.isTextViewShown()) << "the second is multi-line";

    // One static call closes the input for both records: the second is no longer active and the
    // first reads as done.
    KeyboardOnScreen::HideKeyboard();
    EXPECT_FALSE(second.isActive());
    EXPECT_TRUE(first.isDone());
    EXPECT_FALSE(shell.isToolbarShown());
    EXPECT_FALSE(shell.isTextViewShown());
    EXPECT_FALSE(shell.isInputFirstResponder());
}
