#include "app/dual_taxonomy.h"

#include <string>

#include "base/file_lookup.h"
#include "engine/engine.h"
#include "practice_db/practice_paths.h"

namespace emc::app {

namespace {

constexpr char kTableFile[] = "qzDualTaxonomy.adt";

std::string NoRightsMessage(std::string_view folder) {
  return "Your \"Dual Taxonomy\" table has been created automatically, but you do not\r\n"
         "have full rights for your \"Practice Database\" folder " +
         std::string(folder) + "\r\n" +
         "This should not affect your work, but you can refer to the \"Advantage" + "\r\n" +
         "Error Guide\" or contact your System Administrator for more information.";
}

}  // namespace

void CreateDualTaxonomyTableIfMissing(std::string_view practice_folder_argument,
                                      base::UserInterface& ui) {
  if (practice_folder_argument.empty()) return;
  const std::string folder = db::DictionaryFolderFor(practice_folder_argument);
  if (base::FindFileAnyCase(folder.empty() ? "." : folder, kTableFile)) return;

  db::Connection adcFreeTable;
  adcFreeTable.SetPath(folder);
  adcFreeTable.Connect();
  // Another workstation may have made it since the look above.
  if (adcFreeTable.TableExists("qzDualTaxonomy")) return;
  db::Query qryDualTaxonomyPayers(adcFreeTable);
  qryDualTaxonomyPayers.SetSql(kCreateDualTaxonomyTable);
  try {
    qryDualTaxonomyPayers.ExecSql();
  } catch (const db::EngineError& error) {
    if (error.engine_code() == db::kErrSql && error.sql_code() == db::kSqlNoRights)
      ui.Information(NoRightsMessage(folder));
  }
}

}  // namespace emc::app
