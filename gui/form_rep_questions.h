// The "Data Selection Questions" window: one row of controls per asked
// selection item of a claim run, with which the person narrows the run to a
// receiver, a chart-number range, a creation-date range, a billing-code
// range, a provider and a carrier.
//
// The rows, labels, shown values and the OK check come from
// practice_db/selection_question_rows.h; this file only lays them out in Qt. The
// error of a refused answer goes through the UserInterface, as every other
// message box of the program does.

#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "base/platform.h"
#include "practice_db/selection_question_rows.h"
#include "app/help_topics.h"
#include "practice_db/selection_questions.h"
#include "base/user_interface.h"
#include "engine/engine.h"

class QWidget;

namespace emc::gui {

// The help topic of the window in the program's help file.
inline constexpr int kRepQuestionsHelpContext = app::kHelpSelectionQuestions;

// Opens the program's help file at a help context.
using ShowHelp = std::function<void(int help_context)>;

class TformRepQuestions : public QDialog {
  Q_OBJECT

 public:
  // Builds a row for every item with Ask. Each lookup list reads its table
  // through a table object of its own on `connection`. `items` must outlive
  // the window; OK writes the answers into it, Cancel leaves it alone.
  TformRepQuestions(std::vector<db::TReportQuestion>& items, const base::Date& today,
                    db::Connection& connection, base::UserInterface& ui, ShowHelp show_help,
                    QWidget* parent = nullptr);

  // The controls of row `row` (the second is nullptr for a single item).
  // Their object names are "edFrom<row>" and "edTo<row>".
  QWidget* FromControl(std::size_t row) const;
  QWidget* ToControl(std::size_t row) const;

 private:
  void OkClick();
  QWidget* MakeControl(const db::QuestionRow& row, const std::string& value,
                       const QString& name, db::Connection& connection, QWidget* parent);

  std::vector<db::TReportQuestion>& items_;
  std::vector<db::QuestionRow> rows_;
  std::vector<QWidget*> from_controls_;
  std::vector<QWidget*> to_controls_;
  base::UserInterface& ui_;
  ShowHelp show_help_;
};

// The selection-questions dialog of the claim selection, shown as the
// modal TformRepQuestions window.
class RepQuestionsDialog : public db::SelectionQuestionsDialog {
 public:
  RepQuestionsDialog(db::Connection& connection, base::UserInterface& ui, base::Clock& clock,
                     ShowHelp show_help, QWidget* parent = nullptr)
      : connection_(connection), ui_(ui), clock_(clock), show_help_(std::move(show_help)),
        parent_(parent) {}

  bool Ask(std::vector<db::TReportQuestion>& items) override;

 private:
  db::Connection& connection_;
  base::UserInterface& ui_;
  base::Clock& clock_;
  ShowHelp show_help_;
  QWidget* parent_;
};

}  // namespace emc::gui
