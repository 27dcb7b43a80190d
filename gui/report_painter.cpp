#include "gui/report_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace emc::gui {

namespace {

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Points are 72 to the inch, layout units 96.
int PixelSize(double points) {
  return std::max(1, static_cast<int>(std::lround(points * reports::kUnitsPerInch / 72.0)));
}

// Paints pages in layout units on a painter scaled to its device.
// `next_sheet` feeds a new sheet before every page but the first.
class QtPageRenderer : public reports::PageRenderer {
 public:
  QtPageRenderer(QPainter& painter, std::function<void()> next_sheet)
      : painter_(painter), next_sheet_(std::move(next_sheet)) {}

  void BeginPage(const reports::PageSetup& page, int /*page_number*/) override {
    if (pages_begun_++ > 0 && next_sheet_) next_sheet_();
    painter_.fillRect(QRect(0, 0, page.width, page.height), Qt::white);
  }

  void DrawText(const reports::PrintedText& text) override {
    QFont font(Utf8(text.font.family));
    font.setPixelSize(PixelSize(text.font.points));
    font.setBold(text.font.bold);
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    int flags = Qt::AlignTop | Qt::TextSingleLine;
    switch (text.align) {
      case reports::Align::kLeft: flags |= Qt::AlignLeft; break;
      case reports::Align::kCenter: flags |= Qt::AlignHCenter; break;
      case reports::Align::kRight: flags |= Qt::AlignRight; break;
    }
    const QRect box(text.x, text.y, text.width, text.height);
    painter_.save();
    painter_.setClipRect(box);
    painter_.drawText(box, flags, Utf8(text.text));
    painter_.restore();
  }

  void DrawRule(const reports::PrintedRule& rule) override {
    painter_.setPen(QPen(Qt::black, 1));
    painter_.drawLine(rule.x, rule.y, rule.x + rule.width, rule.y);
  }

  void EndPage() override {}

 private:
  QPainter& painter_;
  std::function<void()> next_sheet_;
  int pages_begun_ = 0;
};

QPageSize PageSizeOf(const reports::PageSetup& page) {
  return QPageSize(QSizeF(double(page.width) / reports::kUnitsPerInch,
                          double(page.height) / reports::kUnitsPerInch),
                   QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

// Paints pages `first` to `last` on a paged device whose whole sheet the
// painter reaches.
void PaintPages(const reports::PreparedReport& report, QPainter& painter,
                QPagedPaintDevice& device, int resolution, int first, int last) {
  const double scale = double(resolution) / reports::kUnitsPerInch;
  painter.scale(scale, scale);
  QtPageRenderer renderer(painter, [&device] { device.newPage(); });
  for (int n = first; n <= last; ++n) reports::RenderPage(report, n, renderer);
}

}  // namespace

QImage RenderPageImage(const reports::PreparedReport& report, int index, double zoom) {
  const reports::PageSetup& page = report.page;
  QImage image(static_cast<int>(std::lround(page.width * zoom)),
               static_cast<int>(std::lround(page.height * zoom)), QImage::Format_RGB32);
  const int dots_per_meter = static_cast<int>(std::lround(reports::kUnitsPerInch * zoom / 0.0254));
  image.setDotsPerMeterX(dots_per_meter);
  image.setDotsPerMeterY(dots_per_meter);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(zoom, zoom);
  QtPageRenderer renderer(painter, {});
  reports::RenderPage(report, index, renderer);
  return image;
}

bool PrintReportPages(const reports::PreparedReport& report, QPrinter& printer, int first,
                      int last) {
  if (report.page_count() == 0) return true;
  first = std::max(first, 0);
  last = std::min(last, report.page_count() - 1);
  printer.setPageSize(PageSizeOf(report.page));
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  PaintPages(report, painter, printer, printer.resolution(), first, last);
  return painter.end();
}

bool WriteReportPdf(const reports::PreparedReport& report, const QString& path) {
  QPdfWriter writer(path);
  writer.setPageSize(PageSizeOf(report.page));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(600);
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  if (report.page_count() > 0) {
    PaintPages(report, painter, writer, writer.resolution(), 0, report.page_count() - 1);
  }
  return painter.end();
}

}  // namespace emc::gui
