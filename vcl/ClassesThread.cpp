// TThread and the Synchronize queue served by the main thread.
#include <deque>
#include <mutex>

#include "vcl/Classes.h"
#include "vcl/ClassesInternal.h"

using namespace ClassesInternal;

// Static initialisation runs on the thread that starts the program.
DWORD MainThreadID = GetCurrentThreadId();
// Called on the requesting thread after a request is queued, for a main thread that is not waiting
// on the queue's signal. May be empty.
std::function<void()> WakeMainThread;

namespace {

// Lives on the stack of the thread that calls Synchronize. That thread blocks until done is
// signalled, which keeps the request and method valid meanwhile.
struct SyncRequest {
  const TThreadMethod* method;
  HANDLE done;  // signalled once the method ran
  std::exception_ptr error;
};

struct SyncQueue {
  std::mutex lock;
  std::deque<SyncRequest*> pending;
  // Signalled whenever a request is queued, so that a main thread blocked
  // in WaitFor can serve it.
  HANDLE signal = CreateEventW(nullptr, FALSE, FALSE, nullptr);
};

SyncQueue& Queue() {
  static SyncQueue q;
  return q;
}

}  // namespace

// Runs queued requests, on the main thread only; elsewhere it returns false at once. A Timeout of
// 0 or less does not wait. The result tells whether anything ran.
bool CheckSynchronize(Integer Timeout) {
  if (GetCurrentThreadId() != MainThreadID) return false;
  SyncQueue& q = Queue();
  if (Timeout > 0) WaitForSingleObject(q.signal, DWORD(Timeout));
  bool ran = false;
  // The signal resets itself and several requests may share one, so the queue is emptied
  // completely. The lock is released before each method runs, so other threads can queue
  // meanwhile.
  for (;;) {
    SyncRequest* req;
    {
      std::lock_guard<std::mutex> g(q.lock);
      if (q.pending.empty()) break;
      req = q.pending.front();
      q.pending.pop_front();
    }
    try {
      (*req->method)();
    } catch (...) {
      req->error = std::current_exception();
    }
    ran = true;
    // Must come last: the requester may now return, and req ceases to exist.
    SetEvent(req->done);
  }
  return ran;
}

TThread::TThread(bool /*CreateSuspended*/) {}

TThread::~TThread() {
  if (FHandle) {
    // On the thread itself WaitFor would throw, so the wait is left out there.
    if (!FFinished && GetCurrentThreadId() != FThreadID) {
      Terminate();
      WaitFor();
    }
    CloseHandle(FHandle);
  }
}

void TThread::Start() {
  if (FStarted) throw EThread(L"Thread kann nicht mehrfach gestartet werden");
  FStarted = true;
  FHandle = CreateThread(nullptr, 0, &TThread::ThreadProc, this, 0, &FThreadID);
  if (!FHandle) {
    DWORD err = GetLastError();
    // Lets the caller try Start again after a failure.
    FStarted = false;
    throw EThread(Fmt(L"Thread-Erzeugungsfehler: %s", {SysErrorMessage(err)}));
  }
}

void TThread::Terminate() { FTerminated = true; }

DWORD TThread::WaitFor() {
  if (!FHandle) return ReturnValue;
  if (GetCurrentThreadId() == FThreadID) throw EThread(L"Ein Thread kann nicht auf sich selbst warten");
  if (GetCurrentThreadId() == MainThreadID) {
    // The main thread must serve requests while it waits; a worker blocked in Synchronize would
    // otherwise never end. If both handles are signalled, the lower index, the thread's end, is
    // reported.
    HANDLE handles[2] = {FHandle, Queue().signal};
    for (;;) {
      DWORD r = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
      if (r == WAIT_OBJECT_0 + 1) {
        CheckSynchronize();
        continue;
      }
      break;
    }
    // The thread may have queued its last request just before it ended.
    CheckSynchronize();
  } else {
    WaitForSingleObject(FHandle, INFINITE);
  }
  return ReturnValue;
}

void TThread::Synchronize(const TThreadMethod& Method) { Synchronize(this, Method); }

void TThread::Synchronize(TThread* /*AThread*/, const TThreadMethod& Method) {
  if (!Method) return;
  // Queuing here would make the main thread wait for itself.
  if (GetCurrentThreadId() == MainThreadID) {
    Method();
    return;
  }
  SyncRequest req{&Method, CreateEventW(nullptr, TRUE, FALSE, nullptr), nullptr};
  SyncQueue& q = Queue();
  {
    std::lock_guard<std::mutex> g(q.lock);
    q.pending.push_back(&req);
  }
  SetEvent(q.signal);
  if (WakeMainThread) WakeMainThread();
  WaitForSingleObject(req.done, INFINITE);
  // Closed before the rethrow, which would otherwise leak the handle.
  CloseHandle(req.done);
  if (req.error) std::rethrow_exception(req.error);
}

void TThread::DoTerminate() {
  if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

// Exceptions from Execute are stored, as one leaving a thread procedure would end the process. A
// thread terminated before it starts skips Execute but still reports through DoTerminate.
DWORD WINAPI TThread::ThreadProc(LPVOID Param) {
  auto* self = static_cast<TThread*>(Param);
  if (!self->FTerminated) {
    try {
      self->Execute();
    } catch (const Exception& e) {
      self->FFatalException = std::current_exception();
      self->FFatalMessage = e.Message;
    } catch (const std::exception& e) {
      self->FFatalException = std::current_exception();
      self->FFatalMessage = Utf8ToWide(e.what());
    } catch (...) {
      self->FFatalException = std::current_exception();
      self->FFatalMessage = L"Unbekannte Ausnahme im Thread";
    }
  }
  try {
    self->DoTerminate();
  } catch (...) {
  }
  // Both values are copied before FFinished is set, because from then on a destructor in another
  // thread no longer waits and self may vanish.
  DWORD result = self->ReturnValue;
  const bool freeIt = self->FFreeOnTerminate;
  self->FFinished = true;
  if (freeIt) delete self;
  return result;
}
