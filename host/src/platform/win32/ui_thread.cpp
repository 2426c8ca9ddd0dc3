#include "platform/win32/ui_thread.h"

#include <utility>

namespace orvalune::platform {

namespace {

// The window's own message for the work waiting; its wParam and lParam carry nothing.
constexpr UINT kRunPosted = WM_APP + 0x101;

}  // namespace

bool WindowUiThread::post(UiWork work) {
  {
    std::unique_lock hold(mutex_);
    if (ended_) {
      hold.unlock();
      ++refused_;
      return false;  // `work` ends on return, outside the lock
    }
    queue_.push_back(std::move(work));
  }
  // Each message runs everything waiting, so one refused (the thread's queue is full) only
  // leaves the work for the next.
  PostMessageW(window_, kRunPosted, 0, 0);
  return true;
}

void WindowUiThread::onWindowMessage(UINT message) noexcept {
  if (message == kRunPosted) runPosted();
}

void WindowUiThread::runPosted() noexcept {
  // Work that shows a dialog runs the window's loop, which may come back here for what was
  // posted meanwhile, or close the window and end its owner: the batch is taken first, and
  // this kept while it runs.
  const auto kept = shared_from_this();
  std::deque<UiWork> batch;
  {
    const std::lock_guard hold(mutex_);
    batch.swap(queue_);
  }
  for (auto& work : batch) {
    {
      const std::lock_guard hold(mutex_);
      if (ended_) return;
    }
    try {
      work();
    } catch (...) {  // NOLINT(bugprone-empty-catch): nothing may unwind into the window's loop
    }
  }
}

void WindowUiThread::end() noexcept {
  std::deque<UiWork> left;
  {
    const std::lock_guard hold(mutex_);
    ended_ = true;
    left.swap(queue_);
  }
}

}  // namespace orvalune::platform
