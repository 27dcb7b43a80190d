// Prepared report pages on Qt paint devices: the page images of the preview
// window, a printer and PDF files.
//
// Layout units (96 to the inch) are scaled to the device, so a page looks
// the same on the screen, on paper and in PDF. Fonts are sized in layout
// units too, whatever the device's resolution; a text is cut at the edges
// of its box.

#pragma once

#include <QImage>
#include <QString>

#include "reports/prepared_report.h"

class QPagedPaintDevice;
class QPrinter;

namespace emc::gui {

// Page `index` (from 0) on white, at `zoom` times 96 dots to the inch.
QImage RenderPageImage(const reports::PreparedReport& report, int index, double zoom = 1.0);

// Pages `first` to `last` (from 0, both included) on `printer`, whose
// paper takes the report's page size; the report's margins are kept as
// laid out. False when the printer could not be started.
bool PrintReportPages(const reports::PreparedReport& report, QPrinter& printer, int first,
                      int last);

// Every page into the PDF file `path` (replaced when it exists). False when
// the file cannot be written.
bool WriteReportPdf(const reports::PreparedReport& report, const QString& path);

}  // namespace emc::gui
