// The Qt claim-file and rebill dialogs, offscreen: what they show of their
// state and what their buttons do to it.

#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "base/scripted_ui.h"
#include "gui/form_ansi_main.h"
#include "gui/form_rebill.h"

namespace emc::gui {
namespace {

void EnsureApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "claim_dialogs_test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

class ClaimDialogsTest : public ::testing::Test {
 protected:
  ClaimDialogsTest() { EnsureApplication(); }
};

TEST_F(ClaimDialogsTest, ClaimFileDialogOffersNowAndLater) {
  base::TformANSIMain state;
  FormAnsiMain form(state);
  EXPECT_EQ(form.windowTitle().toStdString(), "Creating Electronic Claims File");
  EXPECT_EQ(form.lbStatus()->text().toStdString(), "Claims file created successfully.");
  EXPECT_EQ(form.SendNowButton()->text().toStdString(), "Send Claims Now");
  EXPECT_EQ(form.SendLaterButton()->text().toStdString(), "Send Claims Later");
  EXPECT_TRUE(form.SendNowButton()->isChecked());
  EXPECT_TRUE(form.SendLaterButton()->isEnabled());

  form.show();
  form.SendLaterButton()->setChecked(true);
  form.OkButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(state.SendLater);
}

TEST_F(ClaimDialogsTest, ClaimFileDialogOkSendsNowByDefault) {
  base::TformANSIMain state;
  FormAnsiMain form(state);
  form.show();
  form.OkButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(state.SendLater);
}

TEST_F(ClaimDialogsTest, WithoutAFileNothingCanBeSent) {
  base::TformANSIMain state;
  state.NoFileCreated();
  FormAnsiMain form(state);
  EXPECT_EQ(form.lbStatus()->text().toStdString(), "No transmission file was created.");
  EXPECT_FALSE(form.SendNowButton()->isEnabled());
  EXPECT_FALSE(form.SendLaterButton()->isEnabled());
  form.show();
  form.OkButton()->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(ClaimDialogsTest, SendLaterCanBeDisabled) {
  base::TformANSIMain state;
  state.send_later_enabled = false;  // as for an "AVAILITY" receiver
  FormAnsiMain form(state);
  EXPECT_TRUE(form.SendNowButton()->isEnabled());
  EXPECT_FALSE(form.SendLaterButton()->isEnabled());
}

TEST_F(ClaimDialogsTest, ClaimFileDialogCancel) {
  base::TformANSIMain state;
  FormAnsiMain form(state);
  form.show();
  form.CancelButton()->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(ClaimDialogsTest, RebillDialogStartsWithPrimaryAndZeroDays) {
  base::ScriptedUserInterface ui;
  base::TformRebill state;
  FormRebill form(state, ui);
  EXPECT_EQ(form.windowTitle().toStdString(), "Rebill Claims");
  EXPECT_TRUE(form.PrimaryButton()->isChecked());
  EXPECT_FALSE(form.SecondaryButton()->isChecked());
  EXPECT_EQ(form.DaysOld()->text().toStdString(), "0");
  EXPECT_EQ(form.DaysOld()->maxLength(), 3);
}

TEST_F(ClaimDialogsTest, RebillDialogRefusesDaysThatAreNoNumber) {
  for (const char* text : {"abc", ""}) {
    base::ScriptedUserInterface ui;
    base::TformRebill state;
    FormRebill form(state, ui);
    form.show();
    form.DaysOld()->setText(text);
    form.OkButton()->click();
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"You must enter a numeric value."})
        << '"' << text << '"';
    EXPECT_TRUE(form.isVisible()) << '"' << text << '"';
    EXPECT_NE(form.result(), QDialog::Accepted);
  }
}

TEST_F(ClaimDialogsTest, RebillDialogTakesTheDaysAndTheClaimType) {
  base::ScriptedUserInterface ui;
  base::TformRebill state;
  FormRebill form(state, ui);
  form.show();
  form.DaysOld()->setText("999");
  form.SecondaryButton()->setChecked(true);
  form.OkButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(state.days, 999);
  EXPECT_FALSE(state.primary);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ClaimDialogsTest, RebillDialogCancelPutsTheDaysBack) {
  base::ScriptedUserInterface ui;
  base::TformRebill state;
  FormRebill form(state, ui);
  form.show();
  form.DaysOld()->setText("45");
  form.CancelButton()->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(state.days, 0);
  EXPECT_EQ(state.DaysOld, "0");
  EXPECT_EQ(form.DaysOld()->text().toStdString(), "0");
}

}  // namespace
}  // namespace emc::gui
