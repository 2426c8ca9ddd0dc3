#pragma once

// The one way back to the window's thread. WebView2 wants its objects used on the thread
// that created them and its handlers left without running a message loop inside them, so
// whatever a worker finishes, and whatever a handler must not do itself (show a dialog),
// is posted here and runs from the window's own loop.

#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace orvalune::platform {

using UiWork = std::function<void()>;

class UiThread {
 public:
  UiThread() = default;
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;
  virtual ~UiThread() = default;

  // From any thread: `work` runs later on the window's thread, after what was posted
  // before it, never inside this call. Returns false once the owner has ended; `work` is
  // then never run, and is let go on the calling thread.
  virtual bool post(UiWork work) = 0;
};

// The window's: the work runs when the window's loop dispatches the message it posts, which
// the window's owner passes on through onWindowMessage. Shared with whatever may post from
// a worker after the window is gone; its owner ends it on the window's thread.
class WindowUiThread final : public UiThread, public std::enable_shared_from_this<WindowUiThread> {
 public:
  explicit WindowUiThread(HWND window) : window_(window) {}

  bool post(UiWork work) override;

  // Every message of the window; runs the work waiting when it is this seam's own.
  void onWindowMessage(UINT message) noexcept;

  // Refuses every later post and lets the work still waiting go without running it,
  // here, on the window's thread. Work running when it is called (one that ran the
  // window's loop in a dialog) finishes, and nothing after it in its batch runs.
  void end() noexcept;

  // Posts refused because the owner had ended.
  int refusedPosts() const noexcept { return refused_; }

 private:
  void runPosted() noexcept;

  HWND window_;
  std::mutex mutex_;
  std::deque<UiWork> queue_;
  bool ended_ = false;
  std::atomic<int> refused_{0};
};

}  // namespace orvalune::platform
