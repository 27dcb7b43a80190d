#include "gui/form_rep_questions.h"

#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/scripted_ui.h"
#include "practice_db/claim_selection.h"
#include "tests/support/claim_practice.h"
#include "tests/support/qt_test_application.h"

namespace emc::gui {
namespace {

using db::QuestionValueType;
using db::TReportQuestion;
using ::testing::ElementsAre;
using ::testing::SizeIs;
using testing::ClaimPractice;

std::string Text(QWidget* control) {
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText().toStdString();
  return qobject_cast<QLineEdit*>(control)->text().toStdString();
}

void SetText(QWidget* control, const std::string& text) {
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    combo->setEditText(QString::fromStdString(text));
  } else {
    qobject_cast<QLineEdit*>(control)->setText(QString::fromStdString(text));
  }
}

// The dialog over the items of a primary run on a small practice.
class RepQuestionsTest : public ::testing::Test {
 protected:
  RepQuestionsTest() {
    testing::TestApplication();
    practice.Add("qzpat", {{"Chart Number", std::string("A")},
                           {"Last Name", std::string("Able")},
                           {"First Name", std::string("Ann")}});
    practice.Add("qzpat", {{"Chart Number", std::string("B")},
                           {"Last Name", std::string("Baker")}});
    practice.Add("qzphy", {{"Code", std::string("DR1")}, {"Last Name", std::string("Doe")}});
    items = RunItems();
    form = std::make_unique<TformRepQuestions>(
        items, ClaimPractice::StartTime().date, practice.connection(), ui,
        [this](int context) { help_contexts.push_back(context); });
  }

  // The items SelectClaims builds for a primary run, as the dialog gets them.
  std::vector<TReportQuestion> RunItems() {
    db::TdmOrvaneCurrent& dm = practice.dm();
    auto item = [](db::Table& target, std::string field, bool ask, bool range,
                   QuestionValueType type, std::string from = "", std::string to = "") {
      return TReportQuestion{ask, range, false, from, to, &target, std::move(field), type};
    };
    return {item(dm.tblEMCReceivers, "Code", true, false, QuestionValueType::kText),
            item(dm.tblClaim, "Claim Status 1", false, false, QuestionValueType::kText, "1", "1"),
            item(dm.tblClaim, "Chart Number", true, true, QuestionValueType::kText),
            item(dm.tblClaim, "Date Created", true, true, QuestionValueType::kDate, "", "TODAY"),
            item(dm.tblClaim, "Billing Code", true, true, QuestionValueType::kText),
            item(dm.tblClaim, "Provider", true, false, QuestionValueType::kText),
            item(dm.tblClaim, "Insurance Carrier 1", true, false, QuestionValueType::kText)};
  }

  QPushButton* Button(const char* name) { return form->findChild<QPushButton*>(name); }
  std::string Label(const QString& name) {
    return form->findChild<QLabel*>(name)->text().toStdString();
  }

  ClaimPractice practice;
  base::ScriptedUserInterface ui;
  std::vector<TReportQuestion> items;
  std::vector<int> help_contexts;
  std::unique_ptr<TformRepQuestions> form;
};

TEST_F(RepQuestionsTest, ShowsTheAskedItemsAsLabelledRows) {
  EXPECT_EQ(form->windowTitle().toStdString(), "Data Selection Questions");
  EXPECT_EQ(Label("lblNote"),
            "NOTE: A blank field indicates no limitation, all records will be included.");
  EXPECT_EQ(Label("lblFrom0"), "Code Match:");
  EXPECT_EQ(Label("lblFrom1"), "Chart Number Range:");
  EXPECT_EQ(Label("lblTo1"), " to ");
  EXPECT_EQ(Label("lblFrom2"), "Date Created Range:");
  EXPECT_EQ(Label("lblFrom3"), "Billing Code Range:");
  EXPECT_EQ(Label("lblFrom4"), "Provider Match:");
  EXPECT_EQ(Label("lblFrom5"), "Insurance Carrier 1 Match:");
  EXPECT_EQ(form->findChild<QWidget*>("edFrom6"), nullptr);
  EXPECT_EQ(form->ToControl(0), nullptr);
  EXPECT_EQ(form->FromControl(1)->x(), 185);
  EXPECT_EQ(form->ToControl(1)->x(), 309);
  EXPECT_EQ(form->FromControl(0)->y(), 20);
  EXPECT_EQ(form->FromControl(1)->y(), 45);
  EXPECT_TRUE(form->findChild<QPushButton*>("btnOK")->isDefault());
}

TEST_F(RepQuestionsTest, DateRangeDefaultsToTodayAsTheEnd) {
  EXPECT_EQ(Text(form->FromControl(2)), "");
  EXPECT_EQ(Text(form->ToControl(2)), "3/5/2024");
}

TEST_F(RepQuestionsTest, LookupListsShowTheirTablesRecords) {
  auto* charts = qobject_cast<QComboBox*>(form->FromControl(1));
  ASSERT_NE(charts, nullptr);
  ASSERT_EQ(charts->count(), 2);
  EXPECT_EQ(charts->itemText(0).toStdString(), "A");
  EXPECT_EQ(charts->model()->columnCount(), 4);
  EXPECT_EQ(charts->model()->index(1, 1).data().toString().toStdString(), "Baker");
  EXPECT_EQ(Text(charts), "");
  auto* providers = qobject_cast<QComboBox*>(form->FromControl(4));
  ASSERT_NE(providers, nullptr);
  EXPECT_EQ(providers->itemText(0).toStdString(), "DR1");
  EXPECT_NE(qobject_cast<QComboBox*>(form->FromControl(0)), nullptr);  // receivers
  EXPECT_NE(qobject_cast<QComboBox*>(form->FromControl(5)), nullptr);  // carriers
  EXPECT_NE(qobject_cast<QLineEdit*>(form->FromControl(2)), nullptr);  // date box
}

TEST_F(RepQuestionsTest, BackwardsRangeIsRefusedWithFocusOnTheBeginning) {
  form->show();
  SetText(form->FromControl(1), "B");
  SetText(form->ToControl(1), "A");
  form->ToControl(1)->setFocus();

  Button("btnOK")->click();

  EXPECT_THAT(ui.MessageTexts(), ElementsAre("The beginning value is greater than the ending value"));
  EXPECT_EQ(ui.messages()[0].kind, base::MessageKind::kError);
  EXPECT_EQ(ui.messages()[0].buttons, base::Buttons::kRetry);
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_TRUE(form->isVisible());
  QWidget* focused = form->focusWidget();
  EXPECT_TRUE(focused == form->FromControl(1) || form->FromControl(1)->isAncestorOf(focused));
  EXPECT_EQ(items[2].FromValue, "");
}

TEST_F(RepQuestionsTest, EqualEndsAreAcceptedAndWrittenBack) {
  SetText(form->FromControl(1), "A");
  SetText(form->ToControl(1), "A");
  SetText(form->FromControl(4), "DR1");
  SetText(form->FromControl(2), "1/1/2024");

  Button("btnOK")->click();

  EXPECT_THAT(ui.messages(), SizeIs(0));
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(items[2].FromValue, "A");
  EXPECT_EQ(items[2].ToValue, "A");
  EXPECT_EQ(items[3].FromValue, "1/1/2024");
  EXPECT_EQ(items[3].ToValue, "3/5/2024");
  EXPECT_EQ(items[5].FromValue, "DR1");
}

TEST_F(RepQuestionsTest, EmptyEndsAreNeverRefused) {
  SetText(form->FromControl(1), "Z");
  SetText(form->ToControl(2), "");
  Button("btnOK")->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(items[3].ToValue, "");
}

TEST_F(RepQuestionsTest, CancelWritesNothing) {
  SetText(form->FromControl(4), "DR1");
  Button("btnCancel")->click();
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(items[5].FromValue, "");
  EXPECT_EQ(items[3].ToValue, "TODAY");
}

TEST_F(RepQuestionsTest, HelpOpensTheDialogsTopic) {
  Button("btnHelp")->click();
  EXPECT_THAT(help_contexts, ElementsAre(kRepQuestionsHelpContext));
}

}  // namespace
}  // namespace emc::gui
