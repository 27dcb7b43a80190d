#include "reports/printed_on_footer.h"

#include <string>

namespace emc::reports {

void AddPrintedOnFooter(BandedReport& report, const base::DateTime& printed_at) {
  Band& band = report.AddPageFooter("PageFooter", 24);
  band.AddText("lblPrintedOn", 0, 4, 360, 17, Points(8));
  band.AddText("lblPageNumber", 600, 4, 120, 17, Points(8), Align::kRight);
  band.before_print = [&band, printed_at](const PrintState& state) {
    band.Text("lblPrintedOn").text = "Printed on " + printed_at.ToText();
    band.Text("lblPageNumber").text = std::to_string(state.page_number);
    return true;
  };
}

}  // namespace emc::reports
