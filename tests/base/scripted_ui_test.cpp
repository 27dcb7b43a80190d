#include "base/scripted_ui.h"

#include <gtest/gtest.h>

#include <sstream>

namespace emc::base {
namespace {

TEST(ScriptedUserInterfaceTest, RecordsEveryMessageWithKindAndExactText) {
  ScriptedUserInterface ui;
  ui.Error("Could not find receiver information, creation halted.");
  ui.Information("Line one\r\nLine two");
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].kind, MessageKind::kError);
  EXPECT_EQ(ui.messages()[0].text, "Could not find receiver information, creation halted.");
  EXPECT_EQ(ui.messages()[0].answer, Answer::kOk);
  EXPECT_EQ(ui.messages()[1].kind, MessageKind::kInformation);
  EXPECT_EQ(ui.messages()[1].text, "Line one\r\nLine two");
}

TEST(ScriptedUserInterfaceTest, SingleButtonBoxesNeedNoAnswer) {
  ScriptedUserInterface ui;
  EXPECT_EQ(ui.ShowMessage(MessageKind::kError, "Range", Buttons::kRetry), Answer::kRetry);
  EXPECT_EQ(ui.ShowMessage(MessageKind::kWarning, "Note", Buttons::kOk), Answer::kOk);
  EXPECT_EQ(ui.messages()[0].buttons, Buttons::kRetry);
}

TEST(ScriptedUserInterfaceTest, ScriptedAnswerOfTheOnlyButtonDoesNotReachTheNextQuestion) {
  ScriptedUserInterface ui;
  ui.QueueAnswer(Answer::kRetry);
  ui.QueueAnswer(Answer::kNo);
  EXPECT_EQ(ui.ShowMessage(MessageKind::kError, "Range", Buttons::kRetry), Answer::kRetry);
  EXPECT_FALSE(ui.AskYesNo("Next?"));
  EXPECT_EQ(ui.UnusedAnswers(), 0u);
}

TEST(ScriptedUserInterfaceTest, AnswersQuestionsInScriptedOrder) {
  ScriptedUserInterface ui;
  ui.QueueAnswer(Answer::kNo);
  ui.QueueAnswer(Answer::kYes);
  EXPECT_FALSE(ui.AskYesNo("First?"));
  EXPECT_TRUE(ui.AskYesNo("Second?"));
  EXPECT_EQ(ui.messages()[0].answer, Answer::kNo);
  EXPECT_EQ(ui.UnusedAnswers(), 0u);
}

TEST(ScriptedUserInterfaceTest, UnscriptedQuestionFailsLoudlyAndIsStillRecorded) {
  ScriptedUserInterface ui;
  EXPECT_THROW(ui.AskYesNo("Send now?"), UnscriptedQuestion);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text, "Send now?");
  EXPECT_THROW(ui.ChooseFile("Open", "/tmp", "All files (*.*)|*.*"), UnscriptedQuestion);
  EXPECT_THROW(ui.ChooseFolder("Folder", "/tmp"), UnscriptedQuestion);
}

TEST(ScriptedUserInterfaceTest, YesToEverythingAnswersAffirmativelyButNeverRetriesForEver) {
  ScriptedUserInterface ui;
  ui.SetAnswerYesToEverything(true);
  struct Case {
    Buttons buttons;
    Answer expected;
  } cases[] = {
      {Buttons::kYesNo, Answer::kYes},       {Buttons::kYesNoCancel, Answer::kYes},
      {Buttons::kOkCancel, Answer::kOk},     {Buttons::kRetry, Answer::kRetry},
      {Buttons::kAbortRetry, Answer::kAbort}, {Buttons::kOk, Answer::kOk},
      {Buttons::kYesNoNoToAllYesToAll, Answer::kYes},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui.ShowMessage(MessageKind::kConfirmation, "?", c.buttons), c.expected);
  // A scripted answer still comes first.
  ui.QueueAnswer(Answer::kNo);
  EXPECT_FALSE(ui.AskYesNo("Scripted?"));
  // There is no affirmative file.
  EXPECT_THROW(ui.ChooseFile("Open", "/tmp", "*"), UnscriptedQuestion);
}

TEST(ScriptedUserInterfaceTest, ChoicesComeFromTheirQueues) {
  ScriptedUserInterface ui;
  ui.QueueFile("/data/a.rpt");
  ui.QueueFolder("/data");
  EXPECT_EQ(ui.ChooseFile("Open", "/tmp", "*"), "/data/a.rpt");
  EXPECT_EQ(ui.ChooseFolder("Folder", "/tmp"), "/data");
}

TEST(ScriptedUserInterfaceTest, EchoesMessagesWithTheirKind) {
  ScriptedUserInterface ui;
  std::ostringstream out;
  ui.SetEcho(&out);
  ui.Error("Broken");
  EXPECT_EQ(out.str(), "Error: Broken\n");
}

}  // namespace
}  // namespace emc::base
