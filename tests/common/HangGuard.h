// A watchdog for code that might loop for ever: when the guarded step does
// not finish in time, the process ends with a message and exit code 124 (the
// code of a timeout, which scripts/fuzz-run.sh reads as a hang), so a hang
// fails the run instead of stalling it. A hung thread cannot be stopped from
// outside, so ending the process is the only clean way out.
//
// Use:
//   HangGuard guard("comma text");           // first step, 10 s
//   for (...) { guard.Arm(); Step(); }       // a fresh deadline per step
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class HangGuard {
 public:
  explicit HangGuard(std::string What, int Ms = 10000) : what_(std::move(What)), ms_(Ms) {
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
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

  // A new deadline, the guard's time from now. Cheap enough for every round
  // of a fuzz loop: the watcher only looks at it when the old one has passed.
  void Arm() { deadline_.store(Now() + ms_, std::memory_order_relaxed); }

 private:
  static long long Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      const long long left = deadline_.load(std::memory_order_relaxed) - Now();
      if (left <= 0) {
        std::fprintf(stderr, "\nHANG: %s did not finish within %d ms\n", what_.c_str(), ms_);
        std::fflush(stderr);
        std::fflush(stdout);
        std::_Exit(124);
      }
      cv_.wait_for(lock, std::chrono::milliseconds(left));
    }
  }

  std::string what_;
  int ms_;
  std::atomic<long long> deadline_{0};
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::thread thread_;
};
