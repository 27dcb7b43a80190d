// The remittance tracking window, offscreen: it shows what the tracker
// holds and passes typed texts and clicks on.
//
// With EMC_SCREENSHOT_DIR set, the test also saves the window as
// remittance-tracker.png in that folder (the picture in docs/).

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "base/host.h"
#include "base/scripted_ui.h"
#include "gui/form_remittance.h"
#include "tests/support/claim_practice.h"
#include "tests/support/qt_test_application.h"

namespace emc::gui {
namespace {

std::string S(const char* text) { return text; }

class RemittanceTrackerWindowTest : public ::testing::Test {
 protected:
  RemittanceTrackerWindowTest() {
    testing::TestApplication();
    p.Add("qzpat",
          {{"Chart Number", S("CH1")}, {"Last Name", S("Doe")}, {"First Name", S("Jane")}});
  }

  std::int64_t AddSecondaryClaim() {
    const std::int64_t claim = p.AddClaim({{"Insurance Carrier 2", S("CAR2")},
                                           {"EMC Receiver 2", S("RIR1")},
                                           {"Secondary Billing Method", S("E")},
                                           {"Claim Status 1", S("2")},
                                           {"Claim Status 2", S("1")}});
    p.AddLines(claim, 2, {{"Insurance 1 Amount Paid", 30.0}});
    return claim;
  }

  static void Type(QLineEdit* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    box->setText(text);
    emit box->textEdited(text);
  }

  testing::ClaimPractice p;
  base::ScriptedUserInterface ui;
};

TEST_F(RemittanceTrackerWindowTest, ShowsAndSavesAClaimsTracking) {
  const std::int64_t claim = AddSecondaryClaim();
  AddSecondaryClaim();
  const std::vector<std::int64_t> entries = p.LinesOfClaim(claim);
  int help_topic = 0;
  TFormRemittance window(p.dm(), ui, [&](int topic) { help_topic = topic; });
  ASSERT_TRUE(window.Start());
  EXPECT_EQ(window.windowTitle(), "Remittance Tracking Information");
  EXPECT_EQ(window.ClaimBox()->count(), 2);
  EXPECT_FALSE(window.Pages()->isTabEnabled(1));
  EXPECT_EQ(window.Pages()->tabText(0), "Claim Information");
  EXPECT_EQ(window.SaveButton()->toolTip(), "F3-Save all new and edited transactions");
  window.resize(1100, 640);
  window.show();

  window.ChooseClaim(QString::number(claim));
  EXPECT_TRUE(window.Pages()->isTabEnabled(1));
  EXPECT_EQ(window.Box("edInsPaid")->text(), "60.00");
  EXPECT_EQ(window.Box("edRemark1")->maxLength(), 30);
  EXPECT_EQ(window.Box("ed5Reason6")->maxLength(), 5);
  Type(window.Box("edAdjDate"), "03/01/2024");
  Type(window.Box("edPatResp"), "15.00");
  Type(window.Box("edGroupCode1"), "CO");
  Type(window.Box("edReason1"), "45");
  Type(window.Box("edAmount1"), "25.00");
  Type(window.Box("edGroupCode2"), "PR");
  Type(window.Box("ed2Reason1"), "1");
  Type(window.Box("ed2Amount1"), "15.00");

  // Two service lines in the grid.
  window.Pages()->setCurrentIndex(1);
  for (std::int64_t entry : entries) {
    window.NewButton()->click();
    const int row = window.Grid()->rowCount() - 1;
    window.Grid()->item(row, 0)->setText(QString::number(entry));
    window.Grid()->item(row, 2)->setText("CO");
    window.Grid()->item(row, 3)->setText("45");
    window.Grid()->item(row, 4)->setText("12.50");
  }
  ASSERT_EQ(window.Grid()->rowCount(), 2);
  EXPECT_EQ(window.Grid()->item(1, 1)->text(), "CH1");
  EXPECT_EQ(window.Grid()->item(1, 4)->text(), "12.50");
  EXPECT_TRUE(ui.messages().empty()) << ui.messages()[0].text;

  const QPixmap shot = window.grab();
  EXPECT_FALSE(shot.isNull());
  if (const char* folder = std::getenv("EMC_SCREENSHOT_DIR")) {
    // The claim page, the one a person sees first, is the picture.
    window.Pages()->setCurrentIndex(0);
    EXPECT_TRUE(window.grab().save(QString::fromStdString(
        (std::filesystem::path(folder) / "remittance-tracker.png").string())));
    window.Pages()->setCurrentIndex(1);
  }

  window.HelpButton()->click();
  EXPECT_EQ(help_topic, 15);
  window.SaveButton()->click();
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(p.Read("qzERC", "IDXCLAIMNUMBER", {claim}, "Patient Responsible"), "15");
  EXPECT_EQ(p.Read("qzERC", "IDXCLAIMNUMBER", {claim}, "2 Group Code"), "PR");
  EXPECT_EQ(p.Count("qzERT", "Claim Number", claim), 2);
  // Saved, the window waits for the next claim.
  EXPECT_EQ(window.ClaimBox()->currentText(), "");
  EXPECT_EQ(window.Box("edGroupCode1")->text(), "");
  EXPECT_FALSE(window.Pages()->isTabEnabled(1));
  EXPECT_EQ(window.Grid()->rowCount(), 0);

  window.OkButton()->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(RemittanceTrackerWindowTest, AmountsThatAreNotNumbersAreRefused) {
  const std::int64_t claim = AddSecondaryClaim();
  TFormRemittance window(p.dm(), ui, {});
  ASSERT_TRUE(window.Start());
  window.ChooseClaim(QString::number(claim));
  Type(window.Box("edDiscount"), "ten");
  window.SaveButton()->click();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text,
            "\"ten\" in Discount is not a number.  Please enter a number and save again.");
  EXPECT_EQ(p.Count("qzERC", "Claim Number", claim), 0);
  // The window keeps what was typed.
  EXPECT_EQ(window.Box("edDiscount")->text(), "ten");
  window.CancelButton()->click();
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_EQ(p.Count("qzERC", "Claim Number", claim), 0);
}

TEST_F(RemittanceTrackerWindowTest, WithoutSecondaryClaimsTheProgramEnds) {
  TFormRemittance window(p.dm(), ui, {});
  try {
    window.Execute();
    ADD_FAILURE() << "the program should end";
  } catch (const base::EndProgram& end) {
    EXPECT_EQ(end.exit_code(), 0);
  }
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"There are no secondary claims to send."});
}

}  // namespace
}  // namespace emc::gui
