#pragma once
// The X clipboard is one per display, and the test programs run side by side on one virtual
// display: a test that sets and reads it holds this lock, shared by every process of the run.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kx_test {

class ClipboardLock {
public:
  ClipboardLock() : fd_(::open("/tmp/kx-test-clipboard.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~ClipboardLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  ClipboardLock(const ClipboardLock&) = delete;
  ClipboardLock& operator=(const ClipboardLock&) = delete;

private:
  int fd_;
};

}  // namespace kx_test
