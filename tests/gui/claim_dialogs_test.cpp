// The Qt claim-file and rebill dialogs, offscreen: what they show of their
// state and what their buttons do to it.

#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "base/scripted_ui.h"
#include "gui/form_ansi_main.h"
#include "gui/form_rebill.h"
#include "gui/window_width.h"
#include "tests/support/qt_test_application.h"

namespace emc::gui {
namespace {

class ClaimDialogsTest : public ::testing::Test {
 protected:
  ClaimDialogsTest() { testing::TestApplication(); }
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

// The dialog says what the file holds, and its caption is not cut.
TEST_F(ClaimDialogsTest, ClaimFileDialogShowsWhatTheFileHolds) {
  base::TformANSIMain state;
  state.ClaimFileCreated = true;
  state.claim_count = 12;
  state.claim_total = base::Cents(123450);
  state.claims_file = "/practice/RIR1/EMC/RIR1.XMT";
  FormAnsiMain form(state);
  EXPECT_EQ(form.lbContents()->text().toStdString(), "12 claims, total $1,234.50");
  EXPECT_EQ(form.lbFile()->text().toStdString(), "File: /practice/RIR1/EMC/RIR1.XMT");
  EXPECT_GE(form.width(), WidthForCaption(form));

  base::TformANSIMain failed;
  failed.NoFileCreated();
  FormAnsiMain nothing(failed);
  EXPECT_FALSE(nothing.lbContents()->isVisibleTo(&nothing));
  EXPECT_FALSE(nothing.lbFile()->isVisibleTo(&nothing));
}

// The days box has the focus with its text selected: typed days replace
// the "0", the dialog says what it will send, and Enter is OK.
TEST_F(ClaimDialogsTest, RebillDialogTakesTypedDaysAndSaysWhatItSends) {
  base::ScriptedUserInterface ui;
  base::TformRebill state;
  FormRebill form(state, ui);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(form.focusWidget(), form.DaysOld());
  EXPECT_EQ(form.Explanation()->text().toStdString(),
            "Sends again the primary claims billed 0 days ago or earlier that the primary payer "
            "has not paid.");
  QTest::keyClicks(form.focusWidget(), "30");
  EXPECT_EQ(form.DaysOld()->text().toStdString(), "30");
  EXPECT_EQ(form.Explanation()->text().toStdString(),
            "Sends again the primary claims billed 30 days ago or earlier that the primary "
            "payer has not paid.");
  QTest::mouseClick(form.SecondaryButton(), Qt::LeftButton, {},
                    QPoint(8, form.SecondaryButton()->height() / 2));
  EXPECT_EQ(form.Explanation()->text().toStdString(),
            "Sends again the secondary claims billed 30 days ago or earlier that the secondary "
            "payer has not paid.");
  QTest::keyClick(form.DaysOld(), Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(state.days, 30);
  EXPECT_FALSE(state.primary);
}

}  // namespace
}  // namespace emc::gui
