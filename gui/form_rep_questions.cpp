#include "gui/form_rep_questions.h"

#include <algorithm>

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QWidgetAction>

namespace emc::gui {

namespace {

// Widths in pixels. The controls of a range row sit at kFromControlLeft and
// kToControlLeft with the " to " label between them; the labels before the
// first control end just short of it.
constexpr int kControlWidth = 100;
constexpr int kControlHeight = 21;
constexpr int kLabelGap = 4;
constexpr int kNoteHeight = 20;  // the note sits above the rows
constexpr int kButtonLeft = db::kToControlLeft + kControlWidth + 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ControlText(const QWidget* control) {
  if (auto* combo = qobject_cast<const QComboBox*>(control)) {
    return combo->currentText().toStdString();
  }
  return qobject_cast<const QLineEdit*>(control)->text().toStdString();
}

QLabel* RightAlignedLabel(const QString& text, int left, int right, int top, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(left, top, right - left, kControlHeight);
  return label;
}

// A date box: typed as "m/d/yyyy", or picked from a calendar. It may stay
// empty (no limit on that side), which a spin-box date editor cannot.
QLineEdit* MakeDateBox(const std::string& value, QWidget* parent) {
  auto* box = new QLineEdit(Q(value), parent);
  box->setPlaceholderText("m/d/yyyy");
  auto* menu = new QMenu(box);
  auto* calendar = new QCalendarWidget(menu);
  auto* holder = new QWidgetAction(menu);
  holder->setDefaultWidget(calendar);
  menu->addAction(holder);
  QObject::connect(calendar, &QCalendarWidget::clicked, box, [box, menu](QDate day) {
    box->setText(day.toString("M/d/yyyy"));
    menu->close();
  });
  QAction* pick = box->addAction(box->style()->standardIcon(QStyle::SP_ArrowDown),
                                 QLineEdit::TrailingPosition);
  QObject::connect(pick, &QAction::triggered, box, [box, menu, calendar] {
    if (auto day = base::Date::Parse(box->text().toStdString()); day && !day->empty()) {
      calendar->setSelectedDate(QDate(day->year, day->month, day->day));
    }
    menu->popup(box->mapToGlobal(QPoint(0, box->height())));
  });
  return box;
}

// A drop-down of the records of the lookup table, showing its columns and
// returning the value field. The person may also type a value that is not
// in the list (the beginning of a range need not be a record).
QComboBox* MakeLookupList(const db::LookupList& lookup, const std::string& value,
                          db::Connection& connection, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->lineEdit()->setMaxLength(static_cast<int>(db::kQuestionValueSize));

  auto* model = new QStandardItemModel(0, static_cast<int>(lookup.columns.size()), combo);
  int value_column = 0;
  for (std::size_t c = 0; c < lookup.columns.size(); ++c) {
    model->setHeaderData(static_cast<int>(c), Qt::Horizontal, Q(lookup.columns[c].field));
    if (lookup.columns[c].field == lookup.value_field) value_column = static_cast<int>(c);
  }
  db::Table table(connection);
  table.SetTableName(std::string(lookup.table_file));
  table.Open();
  if (!lookup.index.empty()) table.SetIndexName(lookup.index);
  for (table.First(); !table.Eof(); table.Next()) {
    QList<QStandardItem*> cells;
    for (const db::LookupColumn& column : lookup.columns) {
      cells.append(new QStandardItem(Q(table.FieldByName(column.field).AsString())));
    }
    model->appendRow(cells);
  }
  table.Close();

  auto* view = new QTableView(combo);
  view->verticalHeader()->hide();
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setShowGrid(false);
  combo->setModel(model);
  combo->setView(view);
  combo->setModelColumn(value_column);
  const int char_width = combo->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  int view_width = 0;
  for (std::size_t c = 0; c < lookup.columns.size(); ++c) {
    const int width = char_width * lookup.columns[c].width + 8;
    view->setColumnWidth(static_cast<int>(c), width);
    view_width += width;
  }
  view->setMinimumWidth(view_width + 24);
  combo->setCurrentIndex(-1);
  combo->setEditText(Q(value));
  return combo;
}

}  // namespace

TformRepQuestions::TformRepQuestions(std::vector<db::TReportQuestion>& items,
                                     const base::Date& today, db::Connection& connection,
                                     base::UserInterface& ui, ShowHelp show_help,
                                     QWidget* parent)
    : QDialog(parent), items_(items), rows_(db::BuildQuestionRows(items, today)), ui_(ui),
      show_help_(std::move(show_help)) {
  setObjectName("TformRepQuestions");
  setWindowTitle(Q(db::kSelectionQuestionsCaption));

  constexpr int kDialogWidth = kButtonLeft + kButtonWidth + 12;
  auto* note = new QLabel(Q(db::kSelectionQuestionsNote), this);
  note->setObjectName("lblNote");
  note->setGeometry(8, 2, kDialogWidth - 16, kNoteHeight);

  auto* rows_panel = new QWidget(this);
  rows_panel->setGeometry(0, kNoteHeight, kButtonLeft, db::SelectionDialogHeight(rows_.size()));
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const db::QuestionRow& row = rows_[r];
    const QString suffix = QString::number(r);
    RightAlignedLabel(Q(row.label), 4, db::kFromControlLeft - kLabelGap, row.top, rows_panel)
        ->setObjectName("lblFrom" + suffix);
    from_controls_.push_back(
        MakeControl(row, row.from_value, "edFrom" + suffix, connection, rows_panel));
    from_controls_.back()->setGeometry(db::kFromControlLeft, row.top, kControlWidth,
                                       kControlHeight);
    if (row.range) {
      RightAlignedLabel(Q(db::kRangeToLabel), db::kFromControlLeft + kControlWidth,
                        db::kToControlLeft, row.top, rows_panel)
          ->setObjectName("lblTo" + suffix);
      to_controls_.push_back(
          MakeControl(row, row.to_value, "edTo" + suffix, connection, rows_panel));
      to_controls_.back()->setGeometry(db::kToControlLeft, row.top, kControlWidth,
                                       kControlHeight);
    } else {
      to_controls_.push_back(nullptr);
    }
  }

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  ok->setGeometry(kButtonLeft, kNoteHeight + db::kFirstRowTop, kButtonWidth, kButtonHeight);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("btnCancel");
  cancel->setGeometry(kButtonLeft, kNoteHeight + db::kFirstRowTop + 32, kButtonWidth,
                      kButtonHeight);
  auto* help = new QPushButton("&Help", this);
  help->setObjectName("btnHelp");
  help->setGeometry(kButtonLeft, kNoteHeight + db::kFirstRowTop + 64, kButtonWidth,
                    kButtonHeight);
  connect(ok, &QPushButton::clicked, this, &TformRepQuestions::OkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] {
    if (show_help_) show_help_(kRepQuestionsHelpContext);
  });
  // F1 beside Alt+H.
  connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, help,
          &QPushButton::click);

  const int buttons_bottom = kNoteHeight + db::kFirstRowTop + 64 + kButtonHeight + 12;
  setFixedSize(kDialogWidth,
               std::max(kNoteHeight + db::SelectionDialogHeight(rows_.size()), buttons_bottom));
  if (!from_controls_.empty()) from_controls_.front()->setFocus();
}

QWidget* TformRepQuestions::FromControl(std::size_t row) const { return from_controls_.at(row); }

QWidget* TformRepQuestions::ToControl(std::size_t row) const { return to_controls_.at(row); }

QWidget* TformRepQuestions::MakeControl(const db::QuestionRow& row, const std::string& value,
                                        const QString& name, db::Connection& connection,
                                        QWidget* parent) {
  QWidget* control = nullptr;
  switch (row.control) {
    case db::QuestionControl::kDateBox:
      control = MakeDateBox(value, parent);
      break;
    case db::QuestionControl::kLookupList:
      control = MakeLookupList(*row.lookup, value, connection, parent);
      break;
    case db::QuestionControl::kTextBox: {
      auto* box = new QLineEdit(Q(value), parent);
      box->setMaxLength(static_cast<int>(db::kQuestionValueSize));
      control = box;
      break;
    }
  }
  control->setObjectName(name);
  return control;
}

void TformRepQuestions::OkClick() {
  std::vector<db::RowAnswer> answers;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    answers.push_back({ControlText(from_controls_[r]),
                       to_controls_[r] ? ControlText(to_controls_[r]) : std::string()});
  }
  if (auto problem = db::CheckAnswers(items_, rows_, answers)) {
    QWidget* control =
        problem->in_to_control ? to_controls_[problem->row] : from_controls_[problem->row];
    control->setFocus();
    ui_.ShowMessage(base::MessageKind::kError, problem->message, base::Buttons::kRetry);
    return;
  }
  db::WriteAnswers(rows_, answers, items_);
  accept();
}

bool RepQuestionsDialog::Ask(std::vector<db::TReportQuestion>& items) {
  TformRepQuestions form(items, clock_.Now().date, connection_, ui_, show_help_, parent_);
  return form.exec() == QDialog::Accepted;
}

}  // namespace emc::gui
