#include "tests/support/claim_loop_practice.h"
#include "tests/support/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "practice_db/catalogue.h"
#include "x12_837/ansi_file.h"
#include "x12_837/claim_file_builder.h"
#include "x12_837/claim_file_conversion.h"

namespace emc::testing {

bool ClaimLoopPractice::Build(const db::ClaimRunKind& run) {
  std::filesystem::create_directories(emc_folder());
  working_text_.clear();
  x12::TANSIFile file(emc_folder());
  const x12::ClaimFileOutcome outcome =
      x12::BuildClaimFile(file, x12::ClaimFileRun{dm(), ui, clock(), dialog, run});
  base::ShowRunConditions(ui, outcome.conditions);
  const bool result = outcome.walked;
  halted_ = file.Halted;
  working_text_ = ReadFile(working_file());
  return result;
}

std::string ClaimLoopPractice::Shown() const {
  std::string shown;
  for (const std::string& text : ui.MessageTexts()) shown += text + "\n";
  return shown;
}

void ClaimLoopPractice::ExpectHalted(const std::vector<std::string>& messages) const {
  EXPECT_EQ(ui.MessageTexts(), messages);
  for (const auto& message : ui.messages()) EXPECT_EQ(message.kind, base::MessageKind::kError);
  EXPECT_TRUE(halted());
  EXPECT_FALSE(std::filesystem::exists(working_file()));
  EXPECT_FALSE(dialog.ClaimFileCreated);
  EXPECT_EQ(dialog.lbStatus, "No transmission file was created.");
}

std::vector<std::pair<std::string, std::string>> ClaimLoopPractice::Lines() const {
  const std::string match = x12::MatchFileText(working_text_);
  std::vector<std::pair<std::string, std::string>> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = match.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = match.substr(start, end - start);
    const std::size_t form_feed = line.find('\f');
    if (form_feed == std::string::npos) continue;
    lines.emplace_back(line.substr(0, form_feed + 1), line.substr(form_feed + 1));
  }
  return lines;
}

std::vector<std::string> ClaimLoopPractice::Segments(
    std::initializer_list<std::string_view> loops) const {
  // A patient label: "LOOP" + the loop padded to 7 + chart + " " + form feed.
  std::vector<std::string> segments;
  for (const auto& [label, segment] : Lines()) {
    if (!label.starts_with("LOOP") || label.size() < 11) continue;
    std::string loop = label.substr(4, 7);
    loop.erase(loop.find_last_not_of(' ') + 1);
    for (std::string_view wanted : loops) {
      if (loop == wanted) segments.push_back(segment);
    }
  }
  return segments;
}

std::string ClaimLoopPractice::LabelOf(std::string_view segment) const {
  for (const auto& [label, text] : Lines()) {
    if (text == segment) return label;
  }
  return {};
}

std::vector<std::string> ClaimLoopPractice::SubscriberSegments() const {
  return Segments({"2000B", "2010BA", "2010BB", "2010BC", "2000C", "2010CA"});
}

std::vector<std::string> ClaimLoopPractice::ClaimSegments() const {
  return Segments({"2300", "2305"});
}

std::string ClaimLoopPractice::ClaimSegment(std::string_view prefix) const {
  for (const std::string& segment : ClaimSegments()) {
    if (segment.starts_with(prefix)) return segment;
  }
  return {};
}

std::int64_t ClaimLoopPractice::AddCaseClaim(const Fields& case_fields, const Fields& line_fields) {
  Fields fields = {{"Assigned Provider", std::string("DR1")}};
  fields.insert(fields.end(), case_fields.begin(), case_fields.end());
  const std::int64_t case_number = AddCase("CH1", fields);
  AddLines(AddBillableClaim({{"Case Number", case_number}}), 1, line_fields);
  return case_number;
}

void ClaimLoopPractice::AddCustomDataTable() {
  {
    db::Connection folder;
    folder.SetPath(dm().PracticeFolder());
    folder.Connect();
    folder.CreateTable(db::CustomCaseDataTable());
  }
  dm().tblCustomData.Open();
  dm().tblCustomData.SetIndexName("PRIMARY");
}

void ClaimLoopPractice::AddAmbulanceRecord(const Fields& extra) {
  db::Table& custom = dm().tblCustomData;
  custom.Append();
  custom.FieldByName("Chart Number").SetString("CH1");
  custom.FieldByName("Case Number").SetInteger(1);
  custom.FieldByName("Transportation").SetBoolean(true);
  for (const auto& [name, value] : extra) custom.FieldByName(name).SetValue(value);
  custom.Post();
}

}  // namespace emc::testing
