// The way back to the window's thread, over a real window of this thread: what workers post
// runs there, in order, from the window's loop only; once its owner ended, nothing runs.

#include "platform/win32/ui_thread.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "webview2_doubles.h"

namespace orvalune::platform {
namespace {

constexpr DWORD kPatienceMs = 20000;

LRESULT CALLBACK passToSeam(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto* ui = reinterpret_cast<WindowUiThread*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
    ui->onWindowMessage(message);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class UiThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = passToSeam;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"UiThreadTestWindow";
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                              nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    ui_ = std::make_shared<WindowUiThread>(window_);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ui_.get()));
  }

  void TearDown() override {
    ui_->end();
    DestroyWindow(window_);
  }

  // The window's loop, until `done` holds or the patience is spent.
  template <typename Done>
  static bool pumpUntil(Done done) {
    return testing::dispatchUntil(done, kPatienceMs);
  }

  // The messages already waiting for the window, each posted before this is called.
  static void dispatchWaiting() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  HWND window_ = nullptr;
  std::shared_ptr<WindowUiThread> ui_;
};

TEST_F(UiThreadTest, RunsWhatWorkersPostOnTheWindowsThreadInOrderFromItsLoopOnly) {
  constexpr int kWorkers = 4;
  constexpr int kEach = 50;
  std::vector<std::vector<int>> ran(kWorkers);  // touched on this thread only
  std::vector<DWORD> ranOn;
  std::vector<std::thread> workers;
  for (int worker = 0; worker < kWorkers; ++worker) {
    workers.emplace_back([&, worker] {
      for (int item = 0; item < kEach; ++item) {
        EXPECT_TRUE(ui_->post([&, worker, item] {
          ran[worker].push_back(item);
          ranOn.push_back(GetCurrentThreadId());
        }));
      }
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_TRUE(ranOn.empty()) << "ran before the window's loop did";

  ASSERT_TRUE(pumpUntil([&] { return ranOn.size() == kWorkers * kEach; }));
  for (int worker = 0; worker < kWorkers; ++worker) {
    std::vector<int> inOrder(kEach);
    for (int item = 0; item < kEach; ++item) inOrder[item] = item;
    EXPECT_EQ(ran[worker], inOrder) << "worker " << worker;
  }
  for (const DWORD thread : ranOn) EXPECT_EQ(thread, GetCurrentThreadId());
}

// The owner ends at one of two moments; either way nothing posted after it runs.
struct Ending {
  const char* name;
  bool endsInsideTheFirst;  // the first work ends the owner, as a dialog closing the window
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class UiThreadEndTest : public UiThreadTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(UiThreadEndTest, RefusesAndCountsWhatIsPostedAfterItsOwnerEndedAndNeverRunsIt) {
  int firstRan = 0;
  int laterRan = 0;
  const auto held = std::make_shared<int>(0);  // let go with every work that will never run
  ASSERT_TRUE(ui_->post([&] {
    ++firstRan;
    if (GetParam().endsInsideTheFirst) ui_->end();
  }));
  ASSERT_TRUE(ui_->post([&laterRan, held] { ++laterRan; }));
  if (GetParam().endsInsideTheFirst) {
    dispatchWaiting();
  } else {
    ui_->end();
  }

  std::thread late([&] { EXPECT_FALSE(ui_->post([&laterRan, held] { ++laterRan; })); });
  late.join();
  EXPECT_FALSE(ui_->post([&laterRan, held] { ++laterRan; }));
  // Every message posted is waiting by now; the loop gets to each.
  dispatchWaiting();

  EXPECT_EQ(firstRan, GetParam().endsInsideTheFirst ? 1 : 0);
  EXPECT_EQ(laterRan, 0);
  EXPECT_EQ(ui_->refusedPosts(), 2);
  EXPECT_EQ(held.use_count(), 1) << "a work never to run is still held";
}

INSTANTIATE_TEST_SUITE_P(EachEnding, UiThreadEndTest,
                         ::testing::Values(Ending{"BeforeTheLoopRan", false},
                                           Ending{"InsideTheFirstWork", true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orvalune::platform
