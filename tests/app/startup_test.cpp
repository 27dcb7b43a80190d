#include "app/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "app/dual_taxonomy.h"
#include "engine/engine.h"
#include "practice_db/practice_data.h"
#include "practice_db/tdm_main.h"
#include "tests/support/case_name.h"
#include "tests/support/file_text.h"
#include "tests/support/startup_practice.h"
#include "tests/support/unwritable_folder.h"

namespace emc::app {
namespace {

namespace fs = std::filesystem;
using testing::StartupPractice;

db::Value Text(const char* text) { return db::Value{std::string(text)}; }

bool IsFolder(const std::string& path) { return fs::is_directory(path); }

// Runs `work` in `folder` as the current folder.
template <typename Work>
void InFolder(const std::string& folder, Work work) {
  const fs::path saved = fs::current_path();
  fs::current_path(folder);
  try {
    work();
  } catch (...) {
    fs::current_path(saved);
    throw;
  }
  fs::current_path(saved);
}

TEST(StartupTest, StartsAgainstANewPractice) {
  StartupPractice practice;
  auto state = practice.Start();

  EXPECT_EQ(state->caption(), "ANSI X12 - Version 14.2.9.1 4/8/2009");
  EXPECT_EQ(state->receiver_label(), "Indiana AdminaStar");
  EXPECT_EQ(state->ansi_version_label(), "ANSI ASC X12N 837 (004010X098A1)");
  EXPECT_EQ(state->claims_file_name(), "RIR1.xmt");
  EXPECT_EQ(state->receiver_key(), "RIR1");
  EXPECT_FALSE(state->report_mode());
  EXPECT_EQ(state->help_context(), 2);
  EXPECT_EQ(state->help_file(), practice.env.program_folder() + "/help/index.html");
  EXPECT_EQ(state->practice().tblEMCReceiverX12.FieldByName("Code").AsString(), "RIR1");

  EXPECT_EQ(state->file_root(), practice.practice_folder);
  EXPECT_EQ(state->folders().emc, practice.practice_folder + "/RIR1/EMC");
  for (const std::string* folder :
       {&state->folders().emc, &state->folders().era, &state->folders().ern, &state->folders().eob})
    EXPECT_TRUE(IsFolder(*folder)) << *folder;

  EXPECT_TRUE(state->IsEnabled(MainCommand::kSendPrimaryClaims));
  EXPECT_TRUE(state->IsEnabled(MainCommand::kReceiveReports));
  EXPECT_FALSE(state->IsEnabled(MainCommand::kElectronicRemittance));
  EXPECT_NO_THROW(state->CheckDataVersion());
  EXPECT_TRUE(fs::exists(practice.practice_folder + "/qzDualTaxonomy.adt"));
  EXPECT_TRUE(practice.env.ui.messages().empty());
}

TEST(StartupTest, TheDualTaxonomyTableIsReadableByThePracticeDataModule) {
  StartupPractice practice;
  auto state = practice.Start();
  db::Query& query = state->practice().qryDualTaxonomy;
  query.Close();
  EXPECT_NO_THROW(query.Open());
  EXPECT_TRUE(query.IsEmpty());
  EXPECT_TRUE(query.HasField("PAYERNAME"));
}

TEST(StartupTest, SecondStartFindsEverythingInPlace) {
  StartupPractice practice;
  practice.Start().reset();
  auto state = practice.Start();
  EXPECT_EQ(state->folders().eob, practice.practice_folder + "/RIR1/EOB");
  EXPECT_TRUE(practice.env.ui.messages().empty());
}

// The start-up failures that end the program, each with its exact message.
// (The rights message of the dual-taxonomy table, which lets the start-up go
// on, is tested with that table below.)
struct FailureCase {
  const char* name;
  std::function<void(StartupPractice&)> run;
  const char* message;
};

const FailureCase kFailureCases[] = {
    {"ReceiverKeyMissing",
     [](StartupPractice& p) { p.Start({"", p.practice_folder}); },
     "Could not find receiver information, creation halted."},
    {"ReceiverNotFound",
     [](StartupPractice& p) { p.Start({"XYZ9", p.practice_folder}); },
     "Could not find receiver information, creation halted."},
    // The dictionary named relative to the current folder leaves no folder
    // name, the receiver has no "FilePath" and the registry no practice.
    {"NoFolderForFiles",
     [](StartupPractice& p) { InFolder(p.practice_folder, [&] { p.Start({"RIR1", "qzddf.add"}); }); },
     "Could not find a path to store and retrieve files, creation halted."},
    {"DataVersionNot25",
     [](StartupPractice& p) {
       p.SetDataVersion(24);
       p.Start()->CheckDataVersion();
     },
     "EDI Module EMCDX12 data version does not match the database data version.\r\n"
     "EDI Module = 25\r\n"
     "Database = 24\r\n"
     "Please contact Orvane for the correct EDI Module version."},
};

class StartupFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartupFailureTest, ShowsItsMessageAndEndsTheProgram) {
  StartupPractice practice;
  EXPECT_THROW(GetParam().run(practice), base::EndProgram);
  ASSERT_EQ(practice.env.ui.messages().size(), 1u);
  EXPECT_EQ(practice.env.ui.messages()[0].kind, base::MessageKind::kError);
  EXPECT_EQ(practice.env.ui.messages()[0].text, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, StartupFailureTest, ::testing::ValuesIn(kFailureCases),
    testing::ByCaseName());

TEST(StartupTest, CurrentPracticeNamingTheDictionaryGivesItsFolder) {
  StartupPractice practice;
  const std::string elsewhere = practice.env.folder().Sub("elsewhere");
  practice.env.registry.WriteString(db::kProductRegistryKey, db::kCurrentPracticeValue,
                                    elsewhere + "/qzddf.add//");
  std::unique_ptr<MainWindowState> state;
  InFolder(practice.practice_folder, [&] { state = practice.Start({"RIR1", "qzddf.add"}); });
  EXPECT_EQ(state->current_practice(), elsewhere);
  EXPECT_EQ(state->file_root(), elsewhere);
  EXPECT_TRUE(IsFolder(elsewhere + "/RIR1/ERN"));
}

TEST(StartupTest, ReceiverFilePathWinsAndLosesOneTrailingSeparator) {
  StartupPractice practice;
  const std::string files = practice.env.folder().Sub("files");
  practice.UpdateReceiver("RIR1", {{"FilePath", db::Value{files + "/"}}});
  auto state = practice.Start();
  EXPECT_EQ(state->file_root(), files);
  EXPECT_EQ(state->folders().emc, files + "/RIR1/EMC");
  EXPECT_TRUE(IsFolder(files + "/RIR1/EMC"));
}

TEST(StartupTest, ReceiverFilePathWithTwoTrailingSeparatorsLosesOnlyOne) {
  StartupPractice practice;
  const std::string files = practice.env.folder().Sub("files");
  practice.UpdateReceiver("RIR1", {{"FilePath", db::Value{files + "//"}}});
  auto state = practice.Start();
  EXPECT_EQ(state->folders().emc, files + "//RIR1/EMC");
}

TEST(StartupTest, PracticeFolderGivenAsTheDictionaryPathGivesItsFolder) {
  StartupPractice practice;
  auto state = practice.Start({"RIR1", practice.practice_folder + "/qzddf.add"});
  EXPECT_EQ(state->file_root(), practice.practice_folder);
}

TEST(StartupTest, AvailityDisablesReceiveReportsOnlyInThatExactSpelling) {
  struct Case {
    const char* suffix;
    bool enabled;
  } cases[] = {{"AVAILITY", false}, {"Availity", true}, {"availity", true}, {"", true}};
  for (const Case& c : cases) {
    StartupPractice practice;
    practice.UpdateReceiver("RIR1", {{"Dialing Suffix", Text(c.suffix)}});
    auto state = practice.Start();
    EXPECT_EQ(state->IsEnabled(MainCommand::kReceiveReports), c.enabled) << c.suffix;
    EXPECT_TRUE(state->IsEnabled(MainCommand::kSendPrimaryClaims));
  }
}

TEST(StartupTest, OneRemittanceProgramKeepsElectronicRemittanceEnabled) {
  struct Case {
    std::vector<std::string> programs;
    bool era, ern;
  } cases[] = {
      {{}, false, false},
      {{"RUVA12.EXE"}, true, false},
      {{"qzern.exe"}, false, true},
      {{"Ruva12.Exe", "QZERN.EXE"}, true, true},
      {{"RUVA12.EXE.bak"}, false, false},
  };
  for (const Case& c : cases) {
    StartupPractice practice;
    for (const std::string& program : c.programs) practice.PutProgram(program);
    auto state = practice.Start();
    EXPECT_EQ(state->era_program_present(), c.era);
    EXPECT_EQ(state->ern_program_present(), c.ern);
    EXPECT_EQ(state->IsEnabled(MainCommand::kElectronicRemittance), c.era || c.ern);
  }
}

TEST(StartupTest, DataVersionMessageNamesTheDatabaseNumber) {
  EXPECT_EQ(DataVersionMessage(7).substr(0, 75),
            "EDI Module EMCDX12 data version does not match the database data version.\r\n");
  EXPECT_NE(DataVersionMessage(7).find("\r\nDatabase = 7\r\n"), std::string::npos);
}

TEST(StartupTest, ExistingDualTaxonomyTableIsNeverRecreated) {
  StartupPractice practice;
  practice.Start().reset();
  // A payer row in the table made by the first start.
  {
    db::Connection free_tables;
    free_tables.SetPath(practice.practice_folder);
    free_tables.Connect();
    db::Table payers(free_tables);
    payers.SetTableName("qzDualTaxonomy");
    payers.Open();
    payers.Append();
    payers.FieldByName("CODE").SetString("CAR1");
    payers.FieldByName("PAYERNAME").SetString("First Carrier");
    payers.FieldByName("VALUE").SetString("Y");
    payers.Post();
  }
  auto state = practice.Start();
  db::Query& query = state->practice().qryDualTaxonomy;
  query.Close();
  query.Open();
  ASSERT_FALSE(query.IsEmpty());
  EXPECT_EQ(query.FieldByName("PAYERNAME").AsString(), "First Carrier");
}

TEST(DualTaxonomyTest, AFileOfAnyLetterCaseCountsAsTheTable) {
  testing::ScratchFolder folder;
  std::ofstream(folder.Sub("QZDUALTAXONOMY.ADT")) << "kept as it is";
  base::ScriptedUserInterface ui;
  CreateDualTaxonomyTableIfMissing(folder.str(), ui);
  EXPECT_EQ(testing::ReadFile(folder.Sub("QZDUALTAXONOMY.ADT")), "kept as it is");
  EXPECT_FALSE(fs::exists(folder.Sub("qzDualTaxonomy.adt")));
  EXPECT_TRUE(ui.messages().empty());
}

TEST(DualTaxonomyTest, FolderWithoutRightsGivesTheRightsMessage) {
  testing::ScratchFolder folder;
  std::ofstream(folder.Sub("qzddf.add")) << "";
  testing::UnwritableFolder unwritable(folder.str());
  if (!unwritable.ok()) GTEST_SKIP() << "cannot make a folder that may not be written";
  base::ScriptedUserInterface ui;
  CreateDualTaxonomyTableIfMissing(folder.str() + "/", ui);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].kind, base::MessageKind::kInformation);
  EXPECT_EQ(ui.messages()[0].text,
            "Your \"Dual Taxonomy\" table has been created automatically, but you do not\r\n"
            "have full rights for your \"Practice Database\" folder " + folder.str() + "\r\n"
            "This should not affect your work, but you can refer to the \"Advantage\r\n"
            "Error Guide\" or contact your System Administrator for more information.");
}

TEST(DualTaxonomyTest, AFolderWithoutADictionaryGetsNoTable) {
  testing::ScratchFolder folder;
  base::ScriptedUserInterface ui;
  CreateDualTaxonomyTableIfMissing(folder.str(), ui);
  EXPECT_TRUE(fs::is_empty(folder.path()));
  EXPECT_TRUE(ui.messages().empty());
}

TEST(DualTaxonomyTest, EmptyPracticeFolderMakesNothing) {
  base::ScriptedUserInterface ui;
  EXPECT_NO_THROW(CreateDualTaxonomyTableIfMissing("", ui));
  EXPECT_TRUE(ui.messages().empty());
}

TEST(StartupTest, PickExistingFileReturnsOnlyAnExistingFile) {
  StartupPractice practice;
  auto state = practice.Start();
  const std::string report = state->folders().emc + "/ANSI1.RPT";
  std::ofstream(report) << "ISA*";
  practice.env.ui.QueueFile(report);
  practice.env.ui.QueueFile(state->folders().emc + "/missing.rpt");
  practice.env.ui.QueueFile("");  // cancelled

  EXPECT_EQ(state->PickExistingFile("Open", state->folders().emc), report);
  EXPECT_EQ(state->PickExistingFile("Open", state->folders().emc), "");
  EXPECT_EQ(state->PickExistingFile("Open", state->folders().emc), "");
  ASSERT_EQ(practice.env.ui.messages().size(), 1u);
  EXPECT_EQ(practice.env.ui.messages()[0].kind, base::MessageKind::kError);
  EXPECT_EQ(practice.env.ui.messages()[0].text, "File Does Not Exist");
}

TEST(StartupTest, RunAndWaitStartsTheProgramWithItsArguments) {
  StartupPractice practice;
  auto state = practice.Start();
  state->RunAndWait({"/opt/orvane/RUVA12.EXE", "/data/practice", "42"});
  ASSERT_EQ(practice.env.programs.commands.size(), 1u);
  EXPECT_EQ(practice.env.programs.commands[0],
            (std::vector<std::string>{"/opt/orvane/RUVA12.EXE", "/data/practice", "42"}));
  EXPECT_TRUE(practice.env.ui.messages().empty());
}

TEST(StartupTest, MainWindowCommandsInTheirOrder) {
  const char* expected[] = {"Se&nd Primary Claims", "Receive &Reports", "&Send Secondary Claims",
                            "Electronic R&emittance", "Re&bill Claims", "&View Reports",
                            "&Help", "&Close"};
  ASSERT_EQ(kMainCommandButtons.size(), std::size(expected));
  for (std::size_t n = 0; n < kMainCommandButtons.size(); ++n)
    EXPECT_STREQ(kMainCommandButtons[n].caption, expected[n]);
}

}  // namespace
}  // namespace emc::app
