// The window "Remittance Tracking Information": a thin view over
// remittance::RemittanceTracker, the model of the one claim loaded, which
// holds every rule. The window lays out the claim box (a look-up list of
// the claims offered, with their chart, patient, date and amount), the page
// "Claim Information" with its boxes and the page "Transaction
// Information" with its grid, passes each typed text and click to the
// tracker and shows what the tracker then holds.
//
// A claim is chosen when the claim box is left (Tab, Enter, a click
// elsewhere) or a claim is picked from its list; while a number is being
// typed nothing else changes. Escape, Cancel and the window's close box
// settle unsaved edits as OK does; the window stays open when the person
// cancels the question.

#pragma once

#include <functional>
#include <map>
#include <string>

#include <QDialog>

#include "base/user_interface.h"
#include "practice_db/practice_data.h"
#include "remittance/remittance_tracker.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace emc::gui {

class TFormRemittance : public QDialog {
  Q_OBJECT

 public:
  // `show_help` opens a help topic.
  TFormRemittance(db::TdmOrvaneCurrent& dm, base::UserInterface& ui,
                  std::function<void(int topic)> show_help, QWidget* parent = nullptr);
  ~TFormRemittance() override;

  // The opening rules; false when no claim waits for its secondary bill
  // (the tracker has said so).
  bool Start();
  // Start, then the window modally: true when it closed with OK. Throws
  // base::EndProgram(0) when there is nothing to track, for the program ends
  // then.
  bool Execute();

  remittance::RemittanceTracker& tracker() { return tracker_; }
  QComboBox* ClaimBox() const { return luClaim_; }
  QLineEdit* Box(const std::string& name) const;
  QTabWidget* Pages() const { return pages_; }
  QTableWidget* Grid() const { return grid_; }
  QPushButton* SaveButton() const { return btnSave_; }
  QPushButton* OkButton() const { return btnOK_; }
  QPushButton* CancelButton() const { return btnCancel_; }
  QPushButton* NewButton() const { return btnNew_; }
  QPushButton* DeleteButton() const { return btnDelete_; }
  QPushButton* HelpButton() const { return btnHelp_; }

  // The claim box's text typed and the box left, as a person does it.
  void ChooseClaim(const QString& text);

 public slots:
  void reject() override;

 private:
  QWidget* MakeClaimPage();
  QWidget* MakeTransactionPage();
  void FillClaimList();
  void ClaimBoxLeft();
  void CellChanged(int row, int column);
  void PageChanged(int index);
  void SaveClick();
  void OkClick();
  void NewClick();
  void DeleteClick();
  // Shows what the tracker holds.
  void Refresh();
  void RefreshGrid();

  remittance::RemittanceTracker tracker_;
  std::function<void(int)> show_help_;
  QComboBox* luClaim_ = nullptr;
  std::map<std::string, QLineEdit*> boxes_;
  QLabel* lbChart_ = nullptr;
  QLabel* lbCase_ = nullptr;
  QLabel* lbPatient_ = nullptr;
  QLabel* lbCreated_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QPushButton* btnSave_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QPushButton* btnNew_ = nullptr;
  QPushButton* btnDelete_ = nullptr;
  QPushButton* btnHelp_ = nullptr;
  // Set while the window itself changes its widgets, or while a question
  // of the tracker is open, so that their signals do not reach the tracker
  // a second time.
  bool refreshing_ = false;
};

}  // namespace emc::gui
