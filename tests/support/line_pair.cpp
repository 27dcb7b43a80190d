#include "tests/support/line_pair.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace emc::testing {

LinePair::LinePair(double speed) : loop(speed) {
  std::string error;
  pty = comm::OpenPseudoTerminal(&error);
  if (pty.controller_fd < 0) throw std::runtime_error(error);
  far = comm::SerialLine::Adopt(pty.controller_fd, loop);
  pty.controller_fd = -1;  // the line owns it now
  near = comm::SerialLine::Open(pty.terminal_path, comm::LineSettings{}, loop, &error);
  if (!near) throw std::runtime_error(error);
}

LinePair::~LinePair() {
  near.reset();
  far.reset();
  comm::ClosePseudoTerminal(pty);
}

std::string TestBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::mt19937 random(seed);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>(i < 256 ? i : random() & 0xff);
  }
  return bytes;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace emc::testing
