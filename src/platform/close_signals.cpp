#include "platform/close_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/sdl_window.h"

namespace plat {

namespace {

constexpr int Caught[] = {SIGHUP, SIGINT, SIGTERM};

std::atomic<int> firstSignal{0};
std::atomic<bool> signalPending{false};
// The handler's only way to the watch: a byte a signal, 0 to stop it.
int watchPipe[2] = {-1, -1};
std::thread* watch = nullptr;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

void OnCloseSignal(int signal) {
  const int savedErrno = errno;
  int none = 0;
  firstSignal.compare_exchange_strong(none, signal);
  signalPending.store(true);
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t wrote = ::write(watchPipe[1], &byte, 1);  // non-blocking: never stuck here
  errno = savedErrno;
}

// The next byte from the handler within `milliseconds` (-1: no limit);
// false when none came in that time.
bool NextByte(int milliseconds, unsigned char* byte) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    int wait = -1;
    if (milliseconds >= 0) {
      const auto left = deadline - std::chrono::steady_clock::now();
      wait = static_cast<int>(std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
    pollfd ready = {watchPipe[0], POLLIN, 0};
    const int result = ::poll(&ready, 1, wait);
    if (result < 0 && errno == EINTR) {
      continue;
    }
    if (result <= 0) {
      return false;
    }
    if (::read(watchPipe[0], byte, 1) == 1) {
      return true;
    }
  }
}

[[noreturn]] void EndAfterGrace(int signal) {
  std::fprintf(stderr, "%s: still running %d s after SIG%s; it ends now\n", program_invocation_short_name,
               CloseGraceMs / 1000, sigabbrev_np(signal));
  EndBySignal(signal);
}

// Beside the program's own thread: wakes its loop for the close, then waits
// out the grace time.
void Watch() {
  unsigned char byte = 0;
  while (NextByte(-1, &byte)) {
    if (byte == 0) {
      return;
    }
    WakeWaitingLoop();
    const int signal = byte;
    for (;;) {
      if (!NextByte(CloseGraceMs, &byte)) {
        EndAfterGrace(signal);
      }
      if (byte == 0) {
        return;
      }
    }
  }
}

// The signals this program handles: those not ignored when it started. A
// signal its starter ignored (nohup's SIGHUP, SIGINT for a job in the
// background of a shell) stays ignored.
bool handled[NSIG] = {};

void Handle(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (const int signal : Caught) {
    sigaddset(&action.sa_mask, signal);
  }
  // No SA_RESTART: a call that waits (a read, a sleep) returns early, so the
  // program's own thread gets to the close sooner.
  action.sa_flags = 0;
  for (const int signal : Caught) {
    if (handled[signal]) {
      ::sigaction(signal, &action, nullptr);
    }
  }
}

}  // namespace

void CatchCloseSignals() {
  if (watch != nullptr) {
    return;
  }
  if (::pipe2(watchPipe, O_CLOEXEC) != 0) {
    return;  // without the watch the signals keep their default: they still end the program
  }
  ::fcntl(watchPipe[1], F_SETFL, O_NONBLOCK);
  watch = new std::thread(Watch);
  for (const int signal : Caught) {
    struct sigaction was {};
    handled[signal] = ::sigaction(signal, nullptr, &was) == 0 && was.sa_handler != SIG_IGN;
  }
  Handle(OnCloseSignal);
}

int CloseSignalCaught() {
  return firstSignal.load();
}

int TakeCloseSignal() {
  return signalPending.exchange(false) ? firstSignal.load() : 0;
}

void EndBySignal(int signal) {
  std::fflush(nullptr);
  ::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::kill(::getpid(), signal);
  // The signal ends the process on its way out of kill; should it be held
  // up somewhere, the usual code for it.
  ::_exit(128 + signal);
}

void ForgetCloseSignals() {
  Handle(SIG_DFL);
  std::fill(std::begin(handled), std::end(handled), false);
  if (watch != nullptr) {
    const unsigned char stop = 0;
    [[maybe_unused]] const ssize_t wrote = ::write(watchPipe[1], &stop, 1);
    watch->join();
    delete watch;
    watch = nullptr;
    ::close(watchPipe[0]);
    ::close(watchPipe[1]);
    watchPipe[0] = watchPipe[1] = -1;
  }
  firstSignal.store(0);
  signalPending.store(false);
}

}  // namespace plat
