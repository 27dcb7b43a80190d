#include "gui/qt_user_interface.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStringList>
#include <QTreeView>

namespace emc::gui {

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon IconOf(base::MessageKind kind) {
  switch (kind) {
    case base::MessageKind::kError: return QMessageBox::Critical;
    case base::MessageKind::kWarning: return QMessageBox::Warning;
    case base::MessageKind::kInformation: return QMessageBox::Information;
    case base::MessageKind::kConfirmation: return QMessageBox::Question;
    case base::MessageKind::kPlain: return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

QString TitleOf(base::MessageKind kind) {
  switch (kind) {
    case base::MessageKind::kError: return QObject::tr("Error");
    case base::MessageKind::kWarning: return QObject::tr("Warning");
    case base::MessageKind::kInformation: return QObject::tr("Information");
    case base::MessageKind::kConfirmation: return QObject::tr("Confirm");
    case base::MessageKind::kPlain: return QCoreApplication::applicationName();
  }
  return QString();
}

QMessageBox::StandardButtons ButtonsOf(base::Buttons buttons) {
  switch (buttons) {
    case base::Buttons::kOk: return QMessageBox::Ok;
    case base::Buttons::kOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case base::Buttons::kYesNo:
    case base::Buttons::kYesNoDefaultNo: return QMessageBox::Yes | QMessageBox::No;
    case base::Buttons::kYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case base::Buttons::kRetry: return QMessageBox::Retry;
    case base::Buttons::kAbortRetry: return QMessageBox::Abort | QMessageBox::Retry;
    case base::Buttons::kYesNoNoToAllYesToAll:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll | QMessageBox::YesToAll;
  }
  return QMessageBox::Ok;
}

base::Answer AnswerOf(int button) {
  switch (button) {
    case QMessageBox::Ok: return base::Answer::kOk;
    case QMessageBox::Yes: return base::Answer::kYes;
    case QMessageBox::No: return base::Answer::kNo;
    case QMessageBox::Retry: return base::Answer::kRetry;
    case QMessageBox::Abort: return base::Answer::kAbort;
    case QMessageBox::NoToAll: return base::Answer::kNoToAll;
    case QMessageBox::YesToAll: return base::Answer::kYesToAll;
    default: return base::Answer::kCancel;  // Cancel, or the box closed
  }
}

}  // namespace

QString QtFileFilter(std::string_view filter) {
  const QStringList parts = ToQString(filter).split('|');
  QStringList filters;
  for (qsizetype n = 0; n + 1 < parts.size(); n += 2) {
    const QString& description = parts[n];
    const QString patterns = QString(parts[n + 1]).replace(';', ' ');
    filters << (description.contains('(') ? description
                                          : description + " (" + patterns + ")");
  }
  if (filters.isEmpty()) filters << QObject::tr("All files (*)");
  return filters.join(";;");
}

QtUserInterface::QtUserInterface() = default;
QtUserInterface::~QtUserInterface() = default;

base::Answer QtUserInterface::ShowMessage(base::MessageKind kind, std::string_view text,
                                         base::Buttons buttons) {
  QMessageBox box(IconOf(kind), TitleOf(kind), ToQString(text), ButtonsOf(buttons), parent_);
  if (buttons == base::Buttons::kYesNoDefaultNo) box.setDefaultButton(QMessageBox::No);
  // The hourglass would hide that the box waits for the person.
  const bool was_busy = busy_;
  if (was_busy) SetBusyCursor(false);
  const base::Answer answer = AnswerOf(box.exec());
  if (was_busy) SetBusyCursor(true);
  return answer;
}

std::string QtUserInterface::ChooseFile(std::string_view caption, std::string_view folder,
                                        std::string_view filter) {
  // Qt's own dialog, in its detail view, so that the columns can be made as
  // wide as the names, sizes and dates they show once the folder is read.
  QFileDialog dialog(parent_, ToQString(caption), ToQString(folder), QtFileFilter(filter));
  dialog.setObjectName("dlgFile");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.resize(820, 480);
  auto* files = dialog.findChild<QTreeView*>("treeView");
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (files != nullptr && model != nullptr) {
    QObject::connect(model, &QFileSystemModel::directoryLoaded, files, [files] {
      for (int column = 0; column < files->header()->count(); ++column) {
        files->resizeColumnToContents(column);
      }
    });
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return dialog.selectedFiles().front().toStdString();
}

std::string QtUserInterface::ChooseFolder(std::string_view caption,
                                          std::string_view start_folder) {
  return QFileDialog::getExistingDirectory(parent_, ToQString(caption), ToQString(start_folder))
      .toStdString();
}

void QtUserInterface::BeginProgress(std::string_view caption, int maximum) {
  progress_ = std::make_unique<QProgressDialog>(parent_);
  progress_->setWindowTitle(ToQString(caption));
  progress_->setCancelButton(nullptr);
  progress_->setRange(0, maximum);
  progress_->setMinimumDuration(0);
  progress_->setWindowModality(Qt::WindowModal);
  progress_->show();
  QCoreApplication::processEvents();
}

void QtUserInterface::SetProgress(int position, std::string_view text) {
  if (!progress_) return;
  progress_->setValue(position);
  progress_->setLabelText(ToQString(text));
  QCoreApplication::processEvents();
}

void QtUserInterface::EndProgress() { progress_.reset(); }

void QtUserInterface::SetBusyCursor(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtUserInterface::ProcessEvents() { QCoreApplication::processEvents(); }

}  // namespace emc::gui
