// The door on WebView2. The core checks every message; this file carries messages in and
// answers out, runs the door's work on the right thread, and shows the dialogs.
//
// WebMessageReceived on the web view is raised for the top document only: a frame's
// messages reach only handlers added to that frame, through FrameCreated, which this layer
// never subscribes. The sender the core checks is each message's own Source, so a top
// document that somehow left the application origin is not heard either.

#include "platform/win32/web_messages.h"

#include <shobjidl.h>
#include <wrl/client.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builtin_commands.h"
#include "platform/win32/com_handler.h"
#include "platform/win32/single_instance.h"
#include "platform/win32/text.h"

#ifdef ORVALUNE_COMMANDS_PROBE
#include <fstream>
#endif

namespace orvalune::platform {

using Microsoft::WRL::ComPtr;

namespace {

using Work = std::function<void()>;

// The path of the file picked in `dialog`, or none when the user cancelled (or the dialog
// could not be shown, which leaves the page where a cancel would).
std::optional<std::filesystem::path> showAndPick(IFileDialog* dialog, HWND owner) {
  if (FAILED(dialog->Show(owner))) return std::nullopt;
  ComPtr<IShellItem> item;
  if (FAILED(dialog->GetResult(&item))) return std::nullopt;
  LPWSTR path = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr) {
    return std::nullopt;
  }
  const CoTaskString kept(path);
  return std::filesystem::path(kept.get());
}

template <typename Dialog>
ComPtr<Dialog> makeDialog(const CLSID& kind, const IID& iid) {
  ComPtr<Dialog> dialog;
  if (FAILED(CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, iid,
                              reinterpret_cast<void**>(dialog.GetAddressOf())))) {
    dialog.Reset();
  }
  return dialog;
}

// Only files of the file system: the commands read and write through a path.
void keepToFiles(IFileDialog* dialog, FILEOPENDIALOGOPTIONS more) {
  FILEOPENDIALOGOPTIONS options = 0;
  if (SUCCEEDED(dialog->GetOptions(&options))) {
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR | more);
  }
}

// The common item dialog, modal for the window. It runs its own message loop, so it is
// only ever shown from work the window's loop runs, never from inside a runtime's handler.
class WindowDialogs final : public FileDialogs {
 public:
  explicit WindowDialogs(HWND owner) : owner_(owner) {}

  void chooseFileToSave(std::string_view suggestedName, Chosen chosen) override {
    std::optional<std::filesystem::path> file;
    if (auto dialog = makeDialog<IFileSaveDialog>(CLSID_FileSaveDialog, IID_IFileSaveDialog)) {
      keepToFiles(dialog.Get(), FOS_OVERWRITEPROMPT);
      dialog->SetFileName(widen(suggestedName).c_str());
      file = showAndPick(dialog.Get(), owner_);
    }
    chosen(std::move(file));
  }

  void chooseFileToOpen(std::span<const std::string> patterns, Chosen chosen) override {
    std::optional<std::filesystem::path> file;
    if (auto dialog = makeDialog<IFileOpenDialog>(CLSID_FileOpenDialog, IID_IFileOpenDialog)) {
      keepToFiles(dialog.Get(), FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST);
      // One entry offering every pattern: "*.txt, *.md" showing *.txt;*.md.
      std::wstring label, joined;
      for (const auto& pattern : patterns) {
        label += (label.empty() ? L"" : L", ") + widen(pattern);
        joined += (joined.empty() ? L"" : L";") + widen(pattern);
      }
      if (!patterns.empty()) {
        const COMDLG_FILTERSPEC filter{label.c_str(), joined.c_str()};
        dialog->SetFileTypes(1, &filter);
      }
      file = showAndPick(dialog.Get(), owner_);
    }
    chosen(std::move(file));
  }

 private:
  HWND owner_;
};

#ifdef ORVALUNE_COMMANDS_PROBE
// The test build's dialogs: ORVALUNE_PROBE_DIALOG_FILE names a file holding the path the
// dialog answers (empty: the user cancelled), read when the dialog is asked, and answered
// from the window's loop as the real one is. Each question is printed as one line.
class PreparedDialogs final : public FileDialogs {
 public:
  explicit PreparedDialogs(CommandScheduler& scheduler) : scheduler_(scheduler) {}
  void chooseFileToSave(std::string_view suggestedName, Chosen chosen) override {
    say("dialog: save " + std::string(suggestedName));
    answer(std::move(chosen));
  }
  void chooseFileToOpen(std::span<const std::string> patterns, Chosen chosen) override {
    std::string joined;
    for (const auto& pattern : patterns) joined += " " + pattern;
    say("dialog: open" + joined);
    answer(std::move(chosen));
  }

  // One line on standard output, which the stand-in runtime writes its record to.
  static void say(std::string line) {
    line += '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()),
              &written, nullptr);
  }

 private:
  void answer(Chosen chosen) {
    std::optional<std::filesystem::path> file;
    const std::wstring prepared = preparedFile();
    std::ifstream stream{std::filesystem::path(prepared)};
    std::string path;
    if (!prepared.empty() && std::getline(stream, path)) {
      while (!path.empty() && (path.back() == '\r' || path.back() == ' ')) path.pop_back();
      if (!path.empty()) file = std::filesystem::path(widen(path));
    }
    scheduler_.runOnUi([chosen = std::move(chosen), file = std::move(file)] { chosen(file); });
  }
  static std::wstring preparedFile() {
    wchar_t value[MAX_PATH] = L"";
    const DWORD length = GetEnvironmentVariableW(L"ORVALUNE_PROBE_DIALOG_FILE", value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
  }
  CommandScheduler& scheduler_;
};
#endif

// What the door's work reaches from any thread: the scheduler and the dialogs. A job on a
// worker holds it, so it outlives the window when a command finishes after the window
// closed; the web view in it is touched on the window's thread only, and let go at close.
struct Shared final : CommandScheduler, std::enable_shared_from_this<Shared> {
  HWND window;
  std::shared_ptr<UiThread> ui;
  std::unique_ptr<FileDialogs> dialogs{};
  ComPtr<ICoreWebView2> webView{};

  std::mutex mutex{};
  bool closed = false;

  Shared(HWND owner, std::shared_ptr<UiThread> thread) : window(owner), ui(std::move(thread)) {}

  void runOnWorker(Work work) override {
    struct Job {
      std::shared_ptr<Shared> owner;
      Work work;
    };
    auto job = std::make_unique<Job>(Job{shared_from_this(), std::move(work)});
    const auto run = [](PTP_CALLBACK_INSTANCE, void* data) {
      const std::unique_ptr<Job> taken(static_cast<Job*>(data));
      // Nothing may unwind into the system's thread pool; the door answers what threw.
      try {
        taken->work();
      } catch (...) {  // NOLINT(bugprone-empty-catch)
      }
    };
    if (TrySubmitThreadpoolCallback(run, job.get(), nullptr)) {
      static_cast<void>(job.release());
      return;
    }
    // Without a thread for it, it runs on the window's thread rather than never.
    runOnUi(std::move(job->work));
  }

  // A dialog run by one piece of work runs the window's loop, which may close the window:
  // what follows it then finds the door closed, and does nothing.
  void runOnUi(Work work) override {
    ui->post([owner = shared_from_this(), work = std::move(work)] {
      if (!owner->closedNow()) work();
    });
  }

  bool closedNow() {
    const std::lock_guard lock(mutex);
    return closed;
  }

  // An answer or an event, as data: the page's message event gets it parsed.
  void post(const std::string& json) const {
    if (webView != nullptr) webView->PostWebMessageAsJson(widen(json).c_str());
  }

  void close() {
    {
      const std::lock_guard lock(mutex);
      closed = true;
    }
    webView.Reset();
  }
};

class DoorMessages final : public WebMessages {
 public:
  DoorMessages(std::shared_ptr<Shared> shared, std::unique_ptr<CommandDoor> door,
               std::optional<std::string> secondLaunch)
      : shared_(std::move(shared)),
        door_(std::move(door)),
        secondLaunch_(std::move(secondLaunch)) {}
  DoorMessages(const DoorMessages&) = delete;
  DoorMessages& operator=(const DoorMessages&) = delete;
  ~DoorMessages() override;

  HRESULT attach(ICoreWebView2* webView, EventRegistrations& registrations) override;
  void onWindowMessage(UINT message) noexcept override;

 private:
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<CommandDoor> door_;
  std::optional<std::string> secondLaunch_;  // the event, when the product lists it
};

std::unique_ptr<WebMessages> openWebMessages(HWND window, std::shared_ptr<UiThread> ui,
                                             const ProductCommands& commands,
                                             const HostContext& context) {
  if (!opensDoor(commands)) return nullptr;
  auto shared = std::make_shared<Shared>(window, std::move(ui));
#ifdef ORVALUNE_COMMANDS_PROBE
  if (GetEnvironmentVariableW(L"ORVALUNE_PROBE_DIALOG_FILE", nullptr, 0) > 0) {
    shared->dialogs = std::make_unique<PreparedDialogs>(*shared);
  }
#endif
  if (!shared->dialogs) shared->dialogs = std::make_unique<WindowDialogs>(window);
  // Events, like answers, are sent on the window's thread only, while the web view is there.
  Shared* const reach = shared.get();
  auto door = commands.openDoor(
      commands.list, std::string(context.origin),
      CommandServices{context.config, *shared->dialogs, *shared,
                      [reach](const std::string& message) { reach->post(message); }});
  return std::make_unique<DoorMessages>(shared, std::move(door), secondLaunchMessage(commands));
}

DoorMessages::~DoorMessages() {
  door_->cancelAll();
#ifdef ORVALUNE_COMMANDS_PROBE
  const DoorCounts counts = door_->counts();
  PreparedDialogs::say("door: answered " + std::to_string(counts.answered) + ", refused senders " +
                       std::to_string(counts.refusedSenders) + ", unanswerable " +
                       std::to_string(counts.unanswerable) + ", dropped " +
                       std::to_string(counts.dropped));
#endif
  door_.reset();
  shared_->close();
}

HRESULT DoorMessages::attach(ICoreWebView2* webView, EventRegistrations& registrations) {
  shared_->webView = webView;
  // The handlers reach this through `this`: the registrations are removed before it ends.
  return inOrder(
      [&] {
        return registrations.on(
            webView, &ICoreWebView2::add_WebMessageReceived,
            &ICoreWebView2::remove_WebMessageReceived,
            [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
              LPWSTR source = nullptr;
              if (FAILED(args->get_Source(&source)) || source == nullptr) return S_OK;
              const CoTaskString sender(source);
              // Text only: the page's client sends JSON text, and anything else is no call.
              LPWSTR text = nullptr;
              if (FAILED(args->TryGetWebMessageAsString(&text)) || text == nullptr) return S_OK;
              const CoTaskString message(text);
              Shared* const reach = shared_.get();
              door_->receive(narrow(sender.get()), narrow(message.get()),
                             [reach](const std::string& answer) { reach->post(answer); });
              return S_OK;
            });
      },
      // A new document has none of the old one's calls: their late answers go nowhere.
      [&] {
        return registrations.on(webView, &ICoreWebView2::add_ContentLoading,
                                &ICoreWebView2::remove_ContentLoading,
                                [this](ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*) {
                                  door_->pageChanged();
                                  return S_OK;
                                });
      });
}

void DoorMessages::onWindowMessage(UINT message) noexcept {
  if (message == kLaunchedAgain && secondLaunch_) shared_->post(*secondLaunch_);
}

}  // namespace

const CommandGlue& commandGlue() {
  static const CommandGlue glue{openWebMessages};
  return glue;
}

}  // namespace orvalune::platform
