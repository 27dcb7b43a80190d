// The remittance tracking window, offscreen: it shows what the tracker
// holds and passes typed texts and clicks on. The claim changes, the save
// question and the closing keys are driven by keyboard and mouse.

#include <filesystem>
#include <string>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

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
    p.AddLines(claim, 2, {{"Insurance 1 Amount Paid", -30.0}});
    return claim;
  }

  // Shows the window and makes it the active one, so that keys reach it.
  static void ShowActive(TFormRemittance& window) {
    window.resize(1100, 640);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // Types `text` over what the claim box holds and presses `key` to leave it.
  static void TypeClaim(TFormRemittance& window, std::int64_t claim, Qt::Key key) {
    QLineEdit* box = window.ClaimBox()->lineEdit();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(claim));
    QTest::keyClick(box, key);
  }

  // Picks `claim` from the claim box's list with the mouse.
  static void PickClaim(TFormRemittance& window, std::int64_t claim) {
    QComboBox* box = window.ClaimBox();
    const int index = box->findText(QString::number(claim));
    ASSERT_GE(index, 0);
    box->showPopup();
    QAbstractItemView* list = box->view();
    const QModelIndex item = list->model()->index(index, 0);
    list->scrollTo(item);
    const QPoint where = list->visualRect(item).center();
    // A press and release on the row, as a click in the open list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    if (box->view()->isVisible()) box->hidePopup();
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

  window.HelpButton()->click();
  EXPECT_EQ(help_topic, 15);
  window.SaveButton()->click();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].kind, base::MessageKind::kInformation);
  EXPECT_EQ(ui.messages()[0].text,
            "Claim " + std::to_string(claim) +
                " (chart CH1) has been saved: its claim information and the transaction "
                "information of Entry Numbers " +
                std::to_string(entries[0]) + " and " + std::to_string(entries[1]) + ".");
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
  ui.QueueAnswer(base::Answer::kNo);
  window.CancelButton()->click();
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_EQ(p.Count("qzERC", "Claim Number", claim), 0);
}

// Typing or picking another claim never shows that claim's values in the
// loaded claim's boxes nor writes them into its record; the save question
// comes once, only for edits, and Cancel keeps the claim.
TEST_F(RemittanceTrackerWindowTest, ClaimChangesByKeyboardAndMouseKeepEachClaimsValues) {
  const std::int64_t stored = AddSecondaryClaim();
  p.Add("qzERC", {{"Claim Number", stored}, {"Payer Amount Paid", 241.92}});
  const std::int64_t other = AddSecondaryClaim();
  TFormRemittance window(p.dm(), ui, {});
  ASSERT_TRUE(window.Start());
  ShowActive(window);

  TypeClaim(window, stored, Qt::Key_Return);
  EXPECT_EQ(window.Box("edInsPaid")->text(), "241.92");
  // While the other number is typed the boxes are the loaded claim's.
  QLineEdit* claim_box = window.ClaimBox()->lineEdit();
  claim_box->selectAll();
  QTest::keyClicks(claim_box, QString::number(other));
  EXPECT_EQ(window.Box("edInsPaid")->text(), "241.92");
  QTest::keyClick(claim_box, Qt::Key_Tab);
  EXPECT_TRUE(ui.messages().empty()) << ui.messages()[0].text;
  EXPECT_EQ(window.Box("edInsPaid")->text(), "60.00");
  EXPECT_EQ(p.Read("qzERC", "IDXCLAIMNUMBER", {stored}, "Payer Amount Paid"), "241.92");
  EXPECT_EQ(p.Count("qzERC", "Claim Number", other), 0);

  // An edit by keyboard, then a claim picked with the mouse: one question,
  // about this claim; Cancel keeps it and its edit.
  QLineEdit* tax = window.Box("edTax");
  QTest::mouseClick(tax, Qt::LeftButton);
  QTest::keyClicks(tax, "1.50");
  ui.QueueAnswer(base::Answer::kCancel);
  PickClaim(window, stored);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"Would you like to save the current information?"});
  EXPECT_EQ(window.ClaimBox()->currentText(), QString::number(other));
  EXPECT_EQ(window.Box("edTax")->text(), "1.50");
  EXPECT_EQ(window.Box("edInsPaid")->text(), "60.00");

  // No drops the edit and loads the claim picked.
  ui.QueueAnswer(base::Answer::kNo);
  PickClaim(window, stored);
  EXPECT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(window.ClaimBox()->currentText(), QString::number(stored));
  EXPECT_EQ(window.Box("edInsPaid")->text(), "241.92");
  EXPECT_EQ(window.Box("edTax")->text(), "");
  EXPECT_EQ(p.Count("qzERC", "Claim Number", other), 0);
  EXPECT_EQ(p.Read("qzERC", "IDXCLAIMNUMBER", {stored}, "Payer Amount Paid"), "241.92");

  // Escape with an edit asks the same question; Cancel stays, No closes.
  QLineEdit* discount = window.Box("edDiscount");
  QTest::mouseClick(discount, Qt::LeftButton);
  QTest::keyClicks(discount, "3");
  ui.QueueAnswer(base::Answer::kCancel);
  QTest::keyClick(discount, Qt::Key_Escape);
  EXPECT_EQ(ui.messages().size(), 3u);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Box("edDiscount")->text(), "3");
  ui.QueueAnswer(base::Answer::kNo);
  QTest::keyClick(discount, Qt::Key_Escape);
  EXPECT_EQ(ui.messages().size(), 4u);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_EQ(p.Read("qzERC", "IDXCLAIMNUMBER", {stored}, "Discount Amount"), "");
  EXPECT_EQ(ui.UnusedAnswers(), 0u);
}

TEST_F(RemittanceTrackerWindowTest, OkWithoutEditsClosesAtOnce) {
  const std::int64_t claim = AddSecondaryClaim();
  TFormRemittance window(p.dm(), ui, {});
  ASSERT_TRUE(window.Start());
  ShowActive(window);
  TypeClaim(window, claim, Qt::Key_Return);
  QTest::mouseClick(window.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_FALSE(window.isVisible());
}

// Every adjustment group has its group code above its own reason, amount
// and units columns and their headings; the lists and the grid show what
// identifies a claim and a charge, under headings that are not cut.
TEST_F(RemittanceTrackerWindowTest, LayoutShowsEachGroupAndWhatIdentifiesClaimsAndCharges) {
  const std::int64_t claim = AddSecondaryClaim();
  p.Update("qzcla", "PRIMARY", {claim}, {{"Amount", 200.0}});
  TFormRemittance window(p.dm(), ui, {});
  ASSERT_TRUE(window.Start());
  ShowActive(window);

  for (int group = 1; group <= 5; ++group) {
    SCOPED_TRACE(group);
    const std::string g = std::to_string(group);
    const std::string prefix = group == 1 ? "ed" : "ed" + g;
    QLineEdit* code = window.Box("edGroupCode" + g);
    ASSERT_NE(code, nullptr);
    auto* box = qobject_cast<QGroupBox*>(code->parentWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QString::fromStdString("Group " + g));
    QStringList heads;
    for (const QLabel* label : box->findChildren<QLabel*>()) heads << label->text();
    EXPECT_TRUE(heads.contains("Reason") && heads.contains("Amount") && heads.contains("Units"))
        << heads.join(",").toStdString();
    for (const char* column : {"Reason", "Amount", "Units"}) {
      QLineEdit* first = window.Box(prefix + column + "1");
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first->parentWidget(), box) << column;
      EXPECT_LT(code->geometry().bottom(), first->geometry().top()) << column;
    }
  }

  // The claim list.
  auto* claims = qobject_cast<QStandardItemModel*>(window.ClaimBox()->model());
  ASSERT_NE(claims, nullptr);
  QStringList heads;
  for (int column = 0; column < claims->columnCount(); ++column) {
    heads << claims->horizontalHeaderItem(column)->text();
  }
  EXPECT_EQ(heads.mid(0, 5),
            (QStringList{"Claim Number", "Chart Number", "Patient Name", "Claim Date", "Amount"}));
  EXPECT_EQ(claims->item(0, 2)->text(), "Doe, Jane");
  EXPECT_EQ(claims->item(0, 3)->text(), "03/04/2024");
  EXPECT_EQ(claims->item(0, 4)->text(), "200.00");
  auto* list = qobject_cast<QTableView*>(window.ClaimBox()->view());
  ASSERT_NE(list, nullptr);
  for (int column = 0; column < claims->columnCount(); ++column) {
    EXPECT_GE(list->columnWidth(column),
              list->horizontalHeader()->fontMetrics().horizontalAdvance(heads[column]))
        << heads[column].toStdString();
  }

  // The entry list of a grid row.
  TypeClaim(window, claim, Qt::Key_Return);
  window.Pages()->setCurrentIndex(1);
  QTest::mouseClick(window.NewButton(), Qt::LeftButton);
  QTableWidget* grid = window.Grid();
  grid->editItem(grid->item(0, 0));
  auto* entry = grid->findChild<QComboBox*>("lucEntry");
  ASSERT_NE(entry, nullptr);
  auto* entries = qobject_cast<QStandardItemModel*>(entry->model());
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(entries->horizontalHeaderItem(1)->text(), "Date of Service");
  EXPECT_EQ(entries->horizontalHeaderItem(2)->text(), "Procedure Code");
  EXPECT_EQ(entries->horizontalHeaderItem(3)->text(), "Amount");
  ASSERT_EQ(entries->rowCount(), 2);
  EXPECT_EQ(entries->item(0, 1)->text(), "03/05/2024");
  EXPECT_EQ(entries->item(0, 2)->text(), "99213");
  EXPECT_EQ(entries->item(0, 3)->text(), "100.00");
  // No heading of the grid is cut.
  for (int column = 0; column < grid->columnCount(); ++column) {
    const QString head = grid->horizontalHeaderItem(column)->text();
    EXPECT_GE(grid->columnWidth(column),
              grid->horizontalHeader()->fontMetrics().horizontalAdvance(head))
        << head.toStdString();
  }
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
