#include "gui/form_remittance.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/host.h"
#include "remittance/claim_boxes.h"

namespace emc::gui {

namespace {

using remittance::ClaimBoxes;
using remittance::GridColumn;
using remittance::TrackerPage;
using remittance::TransactionColumns;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The entry number of a grid row is chosen from the claim's charges
// (lucEntry); a number may be typed as well.
class EntryDelegate : public QStyledItemDelegate {
 public:
  EntryDelegate(remittance::RemittanceTracker& tracker, QObject* parent)
      : QStyledItemDelegate(parent), tracker_(tracker) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* lucEntry = new QComboBox(parent);
    lucEntry->setObjectName("lucEntry");
    lucEntry->setEditable(true);
    for (std::int64_t entry : tracker_.EntryChoices()) lucEntry->addItem(QString::number(entry));
    return lucEntry;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QComboBox*>(editor)->setEditText(index.data().toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText());
  }

 private:
  remittance::RemittanceTracker& tracker_;
};

int ColumnOf(std::string_view field) {
  const auto& columns = TransactionColumns();
  for (std::size_t n = 0; n < columns.size(); ++n) {
    if (columns[n].field == field) return static_cast<int>(n);
  }
  return -1;
}

}  // namespace

TFormRemittance::TFormRemittance(db::TdmOrvaneCurrent& dm, base::UserInterface& ui,
                                 std::function<void(int)> show_help, QWidget* parent)
    : QDialog(parent), tracker_(dm, ui), show_help_(std::move(show_help)) {
  setObjectName("FormRemittance");
  setWindowTitle(remittance::kTrackerCaption);

  auto* claim_row = new QHBoxLayout;
  claim_row->addWidget(new QLabel("Claim Number:", this));
  luClaim_ = new QComboBox(this);
  luClaim_->setObjectName("luClaim");
  luClaim_->setEditable(true);
  luClaim_->setInsertPolicy(QComboBox::NoInsert);
  luClaim_->setMinimumWidth(120);
  // Claim numbers are digits; the tracker refuses anything else all the same.
  luClaim_->lineEdit()->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]*"), luClaim_));
  auto* list = new QTableView(luClaim_);
  list->verticalHeader()->hide();
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setMinimumWidth(480);
  luClaim_->setView(list);
  claim_row->addWidget(luClaim_);
  claim_row->addStretch();
  connect(luClaim_, &QComboBox::editTextChanged, this, &TFormRemittance::ClaimTextChanged);
  connect(luClaim_->lineEdit(), &QLineEdit::editingFinished, this, &TFormRemittance::ClaimBoxLeft);
  connect(luClaim_, &QComboBox::activated, this, [this] { ClaimBoxLeft(); });

  pages_ = new QTabWidget(this);
  pages_->setObjectName("pgcRemittance");
  pages_->addTab(MakeClaimPage(), "Claim Information");
  pages_->addTab(MakeTransactionPage(), "Transaction Information");
  connect(pages_, &QTabWidget::currentChanged, this, &TFormRemittance::PageChanged);

  auto make_button = [this](const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
  };
  btnSave_ = make_button("btnSave", "Save");
  btnSave_->setShortcut(QKeySequence(Qt::Key_F3));
  btnSave_->setToolTip("F3-Save all new and edited transactions");
  btnNew_ = make_button("btnNew", "New");
  btnNew_->setShortcut(QKeySequence(Qt::Key_F8));
  btnDelete_ = make_button("btnDelete", "Delete");
  btnOK_ = make_button("btnOK", "OK");
  btnCancel_ = make_button("btnCancel", "Cancel");
  btnHelp_ = make_button("btnHelp", "&Help");
  connect(btnSave_, &QPushButton::clicked, this, &TFormRemittance::SaveClick);
  connect(btnOK_, &QPushButton::clicked, this, &TFormRemittance::OkClick);
  connect(btnCancel_, &QPushButton::clicked, this, &TFormRemittance::reject);
  connect(btnNew_, &QPushButton::clicked, this, &TFormRemittance::NewClick);
  connect(btnDelete_, &QPushButton::clicked, this, &TFormRemittance::DeleteClick);
  connect(btnHelp_, &QPushButton::clicked, this, [this] {
    if (show_help_) show_help_(remittance::kTrackerHelpTopic);
  });
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {btnSave_, btnNew_, btnDelete_}) buttons->addWidget(button);
  buttons->addStretch();
  for (QPushButton* button : {btnOK_, btnCancel_, btnHelp_}) buttons->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(claim_row);
  layout->addWidget(pages_);
  layout->addLayout(buttons);
}

TFormRemittance::~TFormRemittance() = default;

QWidget* TFormRemittance::MakeClaimPage() {
  auto* page = new QWidget;
  page->setObjectName("tsClaim");
  auto make_box = [this, page](const remittance::ClaimBox& box) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(Q(box.name));
    if (box.max_length > 0) edit->setMaxLength(box.max_length);
    const std::string name = box.name;
    connect(edit, &QLineEdit::textEdited, this,
            [this, name](const QString& text) { tracker_.SetBox(name, text.toStdString()); });
    boxes_[box.name] = edit;
    return edit;
  };

  // The claim chosen.
  auto* about = new QGridLayout;
  lbChart_ = new QLabel(page);
  lbCase_ = new QLabel(page);
  lbPatient_ = new QLabel(page);
  lbCreated_ = new QLabel(page);
  const std::pair<const char*, QLabel*> labels[] = {{"Chart Number:", lbChart_},
                                                    {"Case Number:", lbCase_},
                                                    {"Patient Name:", lbPatient_},
                                                    {"Claim Created:", lbCreated_}};
  int column = 0;
  for (const auto& [caption, label] : labels) {
    about->addWidget(new QLabel(caption, page), 0, column++);
    about->addWidget(label, 0, column++);
  }

  // The amounts and remark codes in three columns of captioned boxes, then
  // the adjustment groups side by side.
  auto* values = new QGridLayout;
  auto* groups = new QGridLayout;
  int value_index = 0;
  int group = 0;
  int group_row = 0;
  for (const remittance::ClaimBox& box : ClaimBoxes()) {
    QLineEdit* edit = make_box(box);
    if (box.name.starts_with("edGroupCode")) {
      ++group;
      group_row = 0;
      auto* code = new QHBoxLayout;
      code->addWidget(new QLabel(Q(box.caption), page));
      code->addWidget(edit);
      edit->setMaximumWidth(40);
      groups->addLayout(code, 0, (group - 1) * 3, 1, 3);
      if (group == 1) {
        const char* heads[] = {"Reason", "Amount", "Units"};
        for (int n = 0; n < 3; ++n) groups->addWidget(new QLabel(heads[n], page), 1, n);
      }
    } else if (group > 0) {
      const int row = 2 + group_row / 3;
      groups->addWidget(edit, row, (group - 1) * 3 + group_row % 3);
      edit->setMaximumWidth(70);
      ++group_row;
    } else {
      const int row = value_index % 6;
      const int col = (value_index / 6) * 2;
      values->addWidget(new QLabel(Q(box.caption), page), row, col);
      values->addWidget(edit, row, col + 1);
      ++value_index;
    }
  }
  auto* adjustments = new QGroupBox("Adjustments", page);
  adjustments->setLayout(groups);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(about);
  layout->addLayout(values);
  layout->addWidget(adjustments);
  layout->addStretch();
  return page;
}

QWidget* TFormRemittance::MakeTransactionPage() {
  auto* page = new QWidget;
  page->setObjectName("tsTransaction");
  const auto& columns = TransactionColumns();
  grid_ = new QTableWidget(0, static_cast<int>(columns.size()), page);
  grid_->setObjectName("grdTrans");
  QStringList heads;
  for (const GridColumn& column : columns) heads << Q(column.field);
  grid_->setHorizontalHeaderLabels(heads);
  const int char_width = grid_->fontMetrics().averageCharWidth();
  for (std::size_t n = 0; n < columns.size(); ++n) {
    // Wide enough for the column's values, and for most of its heading.
    const int characters =
        std::max(columns[n].width, static_cast<int>(columns[n].field.size()) / 2 + 4);
    grid_->setColumnWidth(static_cast<int>(n), characters * char_width + 12);
  }
  grid_->setItemDelegateForColumn(ColumnOf("Entry Number"), new EntryDelegate(tracker_, grid_));
  connect(grid_, &QTableWidget::cellChanged, this, &TFormRemittance::CellChanged);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(grid_);
  return page;
}

bool TFormRemittance::Start() {
  if (!tracker_.Open()) return false;
  FillClaimList();
  Refresh();
  return true;
}

bool TFormRemittance::Execute() {
  if (!Start()) throw base::EndProgram(0);
  return exec() == QDialog::Accepted;
}

QLineEdit* TFormRemittance::Box(const std::string& name) const {
  const auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

void TFormRemittance::FillClaimList() {
  const QSignalBlocker quiet(luClaim_);
  auto* model = new QStandardItemModel(luClaim_);
  model->setHorizontalHeaderLabels({"Claim Number", "Chart Number", "EMC Receiver 1",
                                    "Insurance Carrier 1", "EMC Receiver 2",
                                    "Insurance Carrier 2"});
  for (const remittance::OfferedClaim& claim : tracker_.OfferedClaims()) {
    model->appendRow({new QStandardItem(QString::number(claim.claim_number)),
                      new QStandardItem(Q(claim.chart_number)),
                      new QStandardItem(Q(claim.receiver_1)), new QStandardItem(Q(claim.carrier_1)),
                      new QStandardItem(Q(claim.receiver_2)),
                      new QStandardItem(Q(claim.carrier_2))});
  }
  luClaim_->setModel(model);
  luClaim_->setModelColumn(0);
  luClaim_->setCurrentIndex(-1);
  luClaim_->setEditText(QString());
}

void TFormRemittance::ChooseClaim(const QString& text) {
  luClaim_->setEditText(text);
  ClaimBoxLeft();
}

void TFormRemittance::ClaimTextChanged(const QString& text) {
  if (refreshing_) return;
  tracker_.SetClaimText(text.toStdString());
  if (QLineEdit* paid = Box("edInsPaid")) paid->setText(Q(tracker_.Box("edInsPaid")));
}

void TFormRemittance::ClaimBoxLeft() {
  if (refreshing_) return;
  // The box may be left again while a message of the last leaving shows.
  refreshing_ = true;
  tracker_.SetClaimText(luClaim_->currentText().toStdString());
  tracker_.LeaveClaimBox();
  refreshing_ = false;
  Refresh();
}

void TFormRemittance::CellChanged(int row, int column) {
  if (refreshing_) return;
  const std::string field = TransactionColumns()[column].field;
  tracker_.SetCell(row, field, grid_->item(row, column)->text().toStdString());
  RefreshGrid();
}

void TFormRemittance::PageChanged(int index) {
  if (refreshing_) return;
  tracker_.ShowPage(index == 1 ? TrackerPage::kTransactionInformation
                               : TrackerPage::kClaimInformation);
}

void TFormRemittance::SaveClick() {
  tracker_.Save();
  Refresh();
}

void TFormRemittance::OkClick() {
  const bool closes = tracker_.Ok();
  Refresh();
  if (closes) accept();
}

void TFormRemittance::reject() {
  tracker_.Cancel();
  Refresh();
  QDialog::reject();
}

void TFormRemittance::NewClick() {
  tracker_.New();
  Refresh();
  if (tracker_.page() == TrackerPage::kTransactionInformation) {
    grid_->setFocus();
    grid_->setCurrentCell(grid_->rowCount() - 1, 0);
  }
}

void TFormRemittance::DeleteClick() {
  tracker_.Delete(grid_->currentRow() < 0 ? 0 : grid_->currentRow());
  Refresh();
}

void TFormRemittance::Refresh() {
  refreshing_ = true;
  if (luClaim_->currentText().toStdString() != tracker_.claim_text()) {
    luClaim_->setEditText(Q(tracker_.claim_text()));
  }
  for (const auto& [name, edit] : boxes_) {
    const QString text = Q(tracker_.Box(name));
    if (edit->text() != text) edit->setText(text);
  }
  lbChart_->setText(Q(tracker_.chart_number()));
  lbCase_->setText(Q(tracker_.case_number()));
  lbPatient_->setText(Q(tracker_.patient_name()));
  lbCreated_->setText(Q(tracker_.claim_created()));
  pages_->setTabEnabled(1, tracker_.transaction_page_enabled());
  pages_->setCurrentIndex(tracker_.page() == TrackerPage::kTransactionInformation ? 1 : 0);
  refreshing_ = false;
  RefreshGrid();
}

void TFormRemittance::RefreshGrid() {
  refreshing_ = true;
  const auto& columns = TransactionColumns();
  const int rows = tracker_.RowCount();
  grid_->setRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    for (std::size_t n = 0; n < columns.size(); ++n) {
      auto* item = new QTableWidgetItem(Q(tracker_.Cell(row, columns[n].field)));
      if (columns[n].read_only) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      grid_->setItem(row, static_cast<int>(n), item);
    }
  }
  refreshing_ = false;
}

}  // namespace emc::gui
