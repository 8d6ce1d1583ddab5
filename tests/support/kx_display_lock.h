#pragma once
// The test programs run side by side on one virtual display, and some of what a display has
// exists once: the X clipboard, the pointer grab that an open menu holds. A test that uses one of
// them holds its lock, shared by every process of the run.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

namespace kx_test {

class DisplayLock {
public:
  // Resource: a short name such as "clipboard" or "pointer".
  explicit DisplayLock(const std::string& Resource)
      : fd_(::open(("/tmp/kx-test-" + Resource + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~DisplayLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  DisplayLock(const DisplayLock&) = delete;
  DisplayLock& operator=(const DisplayLock&) = delete;

private:
  int fd_;
};

}  // namespace kx_test
