#include "app/remittance_command.h"

namespace emc::app {

remittance::RemittanceEnvironment RemittanceEnvironmentOf(MainWindowState& state) {
  const CommandLine& command_line = state.command_line();
  return remittance::RemittanceEnvironment{state.host().ui,
                                           state.host().programs,
                                           state.era_program(),
                                           state.ern_program(),
                                           command_line.PracticeFolder(),
                                           command_line.RemittanceValue(),
                                           command_line.Argument(4),
                                           state.folders().era};
}

}  // namespace emc::app
