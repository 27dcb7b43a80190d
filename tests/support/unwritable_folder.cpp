#include "tests/support/unwritable_folder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace emc::testing {

namespace {

bool CanWriteInto(const std::string& folder) {
  const std::string probe = folder + "/.write-probe";
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool SetImmutable(const std::string& folder, bool on) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

}  // namespace

UnwritableFolder::UnwritableFolder(std::string folder) : folder_(std::move(folder)) {
  ::chmod(folder_.c_str(), 0555);
  if (CanWriteInto(folder_)) immutable_ = SetImmutable(folder_, true);
  ok_ = !CanWriteInto(folder_);
}

UnwritableFolder::~UnwritableFolder() {
  if (immutable_) SetImmutable(folder_, false);
  ::chmod(folder_.c_str(), 0755);
}

}  // namespace emc::testing
