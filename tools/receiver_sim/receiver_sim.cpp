// receiver_sim: the receiver's modem and bulletin board on a pseudo-terminal,
// for tests and demonstrations (see receiver_sim_command.h).

#include <string>
#include <vector>

#include "tools/receiver_simulator/receiver_sim_command.h"

int main(int argc, char** argv) {
  return emc::tools::ReceiverSimCommand(std::vector<std::string>(argv + 1, argv + argc));
}
