// A watchdog for code that might loop for ever: when the guarded step does
// not finish in time, the process ends with a message and exit code 124 (the
// code of a timeout, which scripts/fuzz-run.sh reads as a hang), so a hang
// fails the run instead of stalling it. A hung thread cannot be stopped from
// outside, so ending the process is the only clean way out.
//
// A step's time is the CPU time its thread spent on it, not the time on the
// clock: on a machine loaded far beyond its cores a thread waits for its turn
// much longer than it works, and load alone must not fail a run. A step that
// hangs by waiting instead of working (a lock, a message that never comes)
// uses no CPU time; it is caught by the clock, at a limit far beyond what
// load can stretch a step to (kWaitFactor times the guard's time).
//
// Use:
//   HangGuard guard("comma text");           // first step, 10 s of CPU time
//   for (...) { guard.Arm(); Step(); }       // a fresh count per step
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "vcl/WinApi.h"

class HangGuard {
 public:
  static constexpr int kWaitFactor = 30;

  explicit HangGuard(std::string What, int Ms = 10000) : what_(std::move(What)), ms_(Ms) {
    // The watcher reads the CPU time of the thread that made the guard.
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread_handle_,
                         THREAD_QUERY_LIMITED_INFORMATION, FALSE, 0))
      thread_handle_ = nullptr;
    Arm();
    thread_ = std::thread([this] { Watch(); });
  }
  ~HangGuard() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    cv_.notify_one();
    thread_.join();
    if (thread_handle_) CloseHandle(thread_handle_);
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

  // A new step. Cheap enough for every round of a fuzz loop: the watcher
  // notices the new count when it next looks.
  void Arm() { step_.fetch_add(1, std::memory_order_relaxed); }

 private:
  static long long WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // The guarded thread's CPU time (user and kernel); the clock's time where
  // the system cannot tell it.
  long long CpuMs() const {
    FILETIME created, exited, kernel, user;
    if (!thread_handle_ || !GetThreadTimes(thread_handle_, &created, &exited, &kernel, &user)) return WallMs();
    auto ms = [](const FILETIME& f) { return ((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 10000; };
    return (long long)(ms(kernel) + ms(user));
  }
  // Looks a few times a second. A step is timed from the first look that
  // sees it, so a step is caught at most one look after its limit.
  void Watch() {
    const auto look = std::chrono::milliseconds(ms_ >= 2000 ? 250 : ms_ / 8 + 1);
    std::unique_lock<std::mutex> lock(mutex_);
    uint64_t seen = step_.load(std::memory_order_relaxed) - 1;
    long long cpu0 = 0, wall0 = 0;
    while (!stop_) {
      const uint64_t step = step_.load(std::memory_order_relaxed);
      const long long cpu = CpuMs(), wall = WallMs();
      if (step != seen) {
        seen = step;
        cpu0 = cpu;
        wall0 = wall;
      } else if (cpu - cpu0 >= ms_) {
        Fail(std::to_string(ms_) + " ms of its thread's CPU time");
      } else if (wall - wall0 >= (long long)ms_ * kWaitFactor) {
        Fail(std::to_string(ms_ * kWaitFactor) + " ms on the clock, waiting rather than working");
      }
      cv_.wait_for(lock, look);
    }
  }
  [[noreturn]] void Fail(const std::string& Within) {
    std::fprintf(stderr, "\nHANG: %s did not finish within %s\n", what_.c_str(), Within.c_str());
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(124);
  }

  std::string what_;
  int ms_;
  HANDLE thread_handle_ = nullptr;
  std::atomic<uint64_t> step_{0};
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::thread thread_;
};
