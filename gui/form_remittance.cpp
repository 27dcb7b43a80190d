#include "gui/form_remittance.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShortcut>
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

// A combo box whose list is a table with headings, each column as wide as
// its heading and its widest value.
void ShowListAsTable(QComboBox* box, QStandardItemModel* model) {
  auto* list = new QTableView(box);
  list->verticalHeader()->hide();
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setView(list);
  box->setModel(model);
  box->setModelColumn(0);
  list->resizeColumnsToContents();
  int width = list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
  for (int column = 0; column < model->columnCount(); ++column) {
    width += list->columnWidth(column);
  }
  list->setMinimumWidth(width);
}

QStandardItem* Item(const std::string& text, Qt::Alignment align = Qt::AlignLeft) {
  auto* item = new QStandardItem(Q(text));
  item->setTextAlignment(align | Qt::AlignVCenter);
  return item;
}

// The entry number of a grid row is chosen from the loaded claim's charges
// (lucEntry), listed with their date of service, procedure and amount; a
// number may be typed as well.
class EntryDelegate : public QStyledItemDelegate {
 public:
  EntryDelegate(remittance::RemittanceTracker& tracker, QObject* parent)
      : QStyledItemDelegate(parent), tracker_(tracker) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* lucEntry = new QComboBox(parent);
    lucEntry->setObjectName("lucEntry");
    lucEntry->setEditable(true);
    lucEntry->setInsertPolicy(QComboBox::NoInsert);
    auto* model = new QStandardItemModel(lucEntry);
    model->setHorizontalHeaderLabels(
        {"Entry Number", "Date of Service", "Procedure Code", "Amount"});
    for (const remittance::EntryChoice& entry : tracker_.EntryChoices()) {
      model->appendRow({Item(std::to_string(entry.entry_number)), Item(entry.date_of_service),
                        Item(entry.procedure_code), Item(entry.amount, Qt::AlignRight)});
    }
    ShowListAsTable(lucEntry, model);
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
  auto* claim_caption = new QLabel("&Claim Number:", this);
  claim_row->addWidget(claim_caption);
  luClaim_ = new QComboBox(this);
  luClaim_->setObjectName("luClaim");
  luClaim_->setEditable(true);
  luClaim_->setInsertPolicy(QComboBox::NoInsert);
  luClaim_->setMinimumWidth(120);
  claim_caption->setBuddy(luClaim_);
  // Claim numbers are digits; the tracker refuses anything else all the same.
  luClaim_->lineEdit()->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]*"), luClaim_));
  claim_row->addWidget(luClaim_);
  claim_row->addStretch();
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
  // F1 beside Alt+H.
  connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, btnHelp_,
          &QPushButton::click);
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
    if (box.kind == remittance::BoxKind::kAmount || box.kind == remittance::BoxKind::kNumber) {
      edit->setAlignment(Qt::AlignRight);
    }
    const std::string name = box.name;
    connect(edit, &QLineEdit::textEdited, this,
            [this, name](const QString& text) { tracker_.SetBox(name, text.toStdString()); });
    boxes_[box.name] = edit;
    return edit;
  };
  const int digit = fontMetrics().horizontalAdvance('0');

  // The claim loaded.
  auto* about = new QHBoxLayout;
  lbChart_ = new QLabel(page);
  lbCase_ = new QLabel(page);
  lbPatient_ = new QLabel(page);
  lbCreated_ = new QLabel(page);
  const std::pair<const char*, QLabel*> labels[] = {{"Chart Number:", lbChart_},
                                                    {"Case Number:", lbCase_},
                                                    {"Patient Name:", lbPatient_},
                                                    {"Claim Created:", lbCreated_}};
  for (const auto& [caption, label] : labels) {
    label->setObjectName(QString("lb") + QString(caption).remove(' ').remove(':'));
    label->setMinimumWidth(8 * digit);
    about->addWidget(new QLabel(caption, page));
    about->addWidget(label);
    about->addSpacing(16);
  }
  lbPatient_->setMinimumWidth(24 * digit);
  about->addStretch();

  // The amounts and remark codes in three columns of captioned boxes, then
  // the adjustment groups side by side, each with its group code and the
  // headings of its own columns.
  auto* values = new QGridLayout;
  auto* groups = new QHBoxLayout;
  QGridLayout* group_rows = nullptr;
  int value_index = 0;
  int group_row = 0;
  for (const remittance::ClaimBox& box : ClaimBoxes()) {
    QLineEdit* edit = make_box(box);
    if (box.name.starts_with("edGroupCode")) {
      auto* group = new QGroupBox("Group " + Q(box.name.substr(11)), page);
      group_rows = new QGridLayout(group);
      group_rows->setHorizontalSpacing(4);
      group_rows->setVerticalSpacing(2);
      auto* caption = new QLabel(Q(box.caption), group);
      caption->setBuddy(edit);
      edit->setFixedWidth(4 * digit + 12);
      auto* code = new QHBoxLayout;
      code->addWidget(caption);
      code->addWidget(edit);
      code->addStretch();
      group_rows->addLayout(code, 0, 0, 1, 3);
      const char* heads[] = {"Reason", "Amount", "Units"};
      for (int n = 0; n < 3; ++n) group_rows->addWidget(new QLabel(heads[n], group), 1, n);
      groups->addWidget(group);
      group_row = 0;
    } else if (group_rows != nullptr) {
      // Reason, amount and units of one row.
      const int column = group_row % 3;
      edit->setFixedWidth((column == 1 ? 9 : 6) * digit + 12);
      group_rows->addWidget(edit, 2 + group_row / 3, column);
      ++group_row;
    } else {
      const int row = value_index % 6;
      const int col = (value_index / 6) * 2;
      auto* caption = new QLabel(Q(box.caption), page);
      caption->setBuddy(edit);
      values->addWidget(caption, row, col);
      values->addWidget(edit, row, col + 1);
      ++value_index;
    }
  }
  groups->addStretch();

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(about);
  layout->addLayout(values);
  layout->addLayout(groups);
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
  const int char_width = grid_->fontMetrics().horizontalAdvance('0');
  const QFontMetrics heading = grid_->horizontalHeader()->fontMetrics();
  for (std::size_t n = 0; n < columns.size(); ++n) {
    // Wide enough for the column's values and for its whole heading.
    const int width = std::max(columns[n].width * char_width,
                               heading.horizontalAdvance(Q(columns[n].field))) +
                      16;
    grid_->setColumnWidth(static_cast<int>(n), width);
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
  model->setHorizontalHeaderLabels({"Claim Number", "Chart Number", "Patient Name", "Claim Date",
                                    "Amount", "Insurance Carrier 1", "Insurance Carrier 2",
                                    "EMC Receiver 1", "EMC Receiver 2"});
  for (const remittance::OfferedClaim& claim : tracker_.OfferedClaims()) {
    model->appendRow({Item(std::to_string(claim.claim_number)), Item(claim.chart_number),
                      Item(claim.patient_name), Item(claim.claim_date),
                      Item(claim.amount, Qt::AlignRight), Item(claim.carrier_1),
                      Item(claim.carrier_2), Item(claim.receiver_1), Item(claim.receiver_2)});
  }
  ShowListAsTable(luClaim_, model);
  luClaim_->setCurrentIndex(-1);
  luClaim_->setEditText(QString());
}

void TFormRemittance::ChooseClaim(const QString& text) {
  luClaim_->setEditText(text);
  ClaimBoxLeft();
}

void TFormRemittance::ClaimBoxLeft() {
  if (refreshing_) return;
  // The box is left again while the tracker's question shows.
  refreshing_ = true;
  tracker_.ChooseClaim(luClaim_->currentText().toStdString());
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
  if (refreshing_) return;
  const bool closes = tracker_.Cancel();
  Refresh();
  if (closes) QDialog::reject();
}

void TFormRemittance::NewClick() {
  tracker_.New();
  Refresh();
  if (tracker_.page() == TrackerPage::kTransactionInformation) {
    grid_->setFocus();
    grid_->setCurrentCell(grid_->rowCount() - 1, 0);
  } else {
    luClaim_->setFocus();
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
  const bool loaded = tracker_.claim_number() != 0;
  btnSave_->setEnabled(loaded);
  btnDelete_->setEnabled(loaded);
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
