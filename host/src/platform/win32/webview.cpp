#include "platform/win32/webview.h"

#include <WebView2.h>
#include <objbase.h>
#include <wrl/client.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/win32/com_handler.h"
#include "platform/win32/event_registrations.h"
#include "platform/win32/lockdown.h"
#include "platform/win32/missing_runtime_text.h"
#include "platform/win32/text.h"
#include "platform/win32/ui_thread.h"
#include "platform/win32/web_messages.h"
#include "platform/win32/web_resource.h"
#include "platform/win32/webview_loader.h"
#include "product_commands.h"
#include "start_address.h"

namespace orvalune::platform {

using Microsoft::WRL::ComPtr;

namespace {

// One window's web view as the runtime's handlers reach it, through a weak pointer: it
// lives from attachWebView until its RuntimeWebView ends it.
struct WebViewSession {
  HWND window;
  const HostContext& context;
  const WindowSettings& settings;
  WebViewFailed failed;
  // Ended with the session, after everything that posts to it.
  std::shared_ptr<WindowUiThread> ui = std::make_shared<WindowUiThread>(window);
  ComPtr<ICoreWebView2Environment> environment{};
  ComPtr<ICoreWebView2Controller> controller{};
  ComPtr<ICoreWebView2> webView{};
  std::unique_ptr<WebResourceResponder> responder{};
  std::unique_ptr<WebMessages> messages{};  // none when the product lists no command
  EventRegistrations registrations{};
  bool minimised = false;
  enum class Phase {
    Attaching,  // attachWebView has not returned yet, and returns what fails meanwhile
    Running,    // a failure goes to `failed`
    Ended,      // a failure has been reported, or the web view ended: nothing more
  };
  Phase phase = Phase::Attaching;
  std::optional<ShellFailure> failedWhileAttaching{};
  // How the runtime was found missing, until its dialog has been shown: by attachWebView
  // when it was found so while attaching, otherwise once the window's loop gets to it.
  std::optional<HRESULT> missingRuntime{};

  void fail(ShellFailure failure) {
    switch (phase) {
      case Phase::Attaching:
        failedWhileAttaching = std::move(failure);
        break;
      case Phase::Running:
        failed(std::move(failure));
        break;
      case Phase::Ended:
        return;
    }
    phase = Phase::Ended;
  }
};

constexpr wchar_t kMissingRuntimeTitle[] = L"Error";

bool isMissingRuntime(HRESULT result) { return result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND); }

// GetLastError as a failure, whatever it holds: a last error of 0 would read as S_OK.
HRESULT lastErrorAsFailure() {
  const DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

ShellFailure setupFailure(const std::string& what, HRESULT result) {
  return {ShellFailure::Stage::WindowSetup, what + ": " + describeResult(result)};
}

// Shown by the web view layer itself, with words of its own; every other failure is shown
// with its line once the shell has ended. Its message loop must not run inside a
// runtime's handler.
ShellFailure showMissingRuntime(HWND window, HRESULT result) {
  MessageBoxW(window, kMissingRuntimeText, kMissingRuntimeTitle, MB_OK | MB_ICONERROR);
  ShellFailure failure = setupFailure("could not find the WebView2 Runtime", result);
  failure.shown = true;
  return failure;
}

// What each kind of ProcessFailed does to the program, from the runtime's reference of
// COREWEBVIEW2_PROCESS_FAILED_KIND. The user's work lives in the page's memory, so a
// failure that takes the page with it ends the program with the failure shown, never a
// reload of an empty page:
//   BROWSER_PROCESS_EXITED        the web view is closed for good              ends
//   RENDER_PROCESS_EXITED         the page is gone, an error page shows        ends
//   RENDER_PROCESS_UNRESPONSIVE   the page hangs (raised again every few
//                                 seconds while it does)                       ends
//   FRAME_RENDER_PROCESS_EXITED   only frames of other sites, which the page's
//                                 policy never lets in                        left
//   UTILITY, SANDBOX_HELPER, GPU, PPAPI_PLUGIN, PPAPI_BROKER and
//   UNKNOWN_PROCESS_EXITED        a helper process, which the runtime starts
//                                 again by itself; the page goes on            left
std::optional<ShellFailure> fatalProcessFailure(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  const auto running = [](const char* what) {
    return ShellFailure{ShellFailure::Stage::Running, what};
  };
  switch (kind) {
    case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
      return running("the web view's browser process ended");
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
      return running("the web view's page process ended");
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
      return running("the web view's page stopped responding");
    default:
      return std::nullopt;
  }
}

// The window's own colour behind the page, so nothing white shows before it paints.
HRESULT paintBackground(ICoreWebView2Controller* controller, Rgba colour) {
  ComPtr<ICoreWebView2Controller2> withBackground;
  const HRESULT result = controller->QueryInterface(
      iidOf<ICoreWebView2Controller2>(), reinterpret_cast<void**>(withBackground.GetAddressOf()));
  if (FAILED(result)) return result;
  return withBackground->put_DefaultBackgroundColor(
      COREWEBVIEW2_COLOR{colour.alpha, colour.red, colour.green, colour.blue});
}

using WeakSession = std::weak_ptr<WebViewSession>;

// Every request the web view makes, of every kind of source (the page and its workers,
// which the older registration does not cover), comes to the responder: the origin's
// are served, and all others are refused at once, so that nothing reaches the network or
// a server on this machine, not even what the page's policy allows.
HRESULT interceptEveryRequest(ICoreWebView2* webView) {
  constexpr wchar_t kEveryAddress[] = L"*";
  if (const auto withSourceKinds = queryNewer<ICoreWebView2_22>(webView)) {
    return withSourceKinds->AddWebResourceRequestedFilterWithRequestSourceKinds(
        kEveryAddress, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL,
        COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL);
  }
  return webView->AddWebResourceRequestedFilter(kEveryAddress,
                                                COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
}

HRESULT serveAppOrigin(WebViewSession& session, const WeakSession& weak) {
  session.responder = WebResourceResponder::create(
      session.environment.Get(),
      {session.context.assets, session.context.config.contentSecurityPolicy,
       session.context.origin},
      session.ui);
  if (session.responder == nullptr) return lastErrorAsFailure();
  const HRESULT result = interceptEveryRequest(session.webView.Get());
  if (FAILED(result)) return result;
  return session.registrations.on(
      session.webView.Get(), &ICoreWebView2::add_WebResourceRequested,
      &ICoreWebView2::remove_WebResourceRequested,
      [weak](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
        // The handler is removed before the responder ends, so it always finds one.
        const auto session = weak.lock();
        return session ? session->responder->handle(args) : S_OK;
      });
}

HRESULT watchProcesses(WebViewSession& session, const WeakSession& weak) {
  return session.registrations.on(
      session.webView.Get(), &ICoreWebView2::add_ProcessFailed,
      &ICoreWebView2::remove_ProcessFailed,
      [weak](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
        COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
        if (FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
        const auto session = weak.lock();
        if (auto failure = fatalProcessFailure(kind); session && failure) {
          session->fail(std::move(*failure));
        }
        return S_OK;
      });
}

// The web view covers the window's client area, and is hidden while the window is
// minimised.
void fitToWindow(const WebViewSession& session) {
  if (session.controller == nullptr) return;
  const bool minimised = IsIconic(session.window) != FALSE;
  session.controller->put_IsVisible(minimised ? FALSE : TRUE);
  if (minimised) return;
  RECT client{};
  GetClientRect(session.window, &client);
  session.controller->put_Bounds(client);
}

// The page gets the keyboard only from MoveFocus: without it, keys go to the window.
void focusPage(const WebViewSession& session) {
  if (session.controller != nullptr) {
    session.controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  }
}

HRESULT controllerReady(WebViewSession& session, const WeakSession& weak,
                        ICoreWebView2Controller* controller) {
  session.controller = controller;
  const HRESULT result = inOrder(
      [&] { return controller->get_CoreWebView2(&session.webView); },
      [&] { return paintBackground(controller, session.settings.background); },
      [&] {
        return lockDownSettings(session.webView.Get(), session.settings.scriptEnabled,
                                session.messages != nullptr ? TRUE : FALSE);
      },
      [&] {
        return lockDown(controller, session.webView.Get(), std::string(session.context.origin),
                        session.registrations);
      },
      [&] { return serveAppOrigin(session, weak); }, [&] { return watchProcesses(session, weak); },
      [&] {
        return session.messages
                   ? session.messages->attach(session.webView.Get(), session.registrations)
                   : S_OK;
      });
  if (FAILED(result)) return result;
  fitToWindow(session);
  // The window opened in front before the runtime was ready, so it took the keyboard then.
  if (GetActiveWindow() == session.window) focusPage(session);
  const std::wstring address = widen(startAddress(session.context, session.settings));
  return session.webView->Navigate(address.c_str());
}

HRESULT environmentReady(WebViewSession& session, const WeakSession& weak,
                         ICoreWebView2Environment* environment) {
  session.environment = environment;
  return environment->CreateCoreWebView2Controller(
      session.window,
      makeHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
          [weak](HRESULT created, ICoreWebView2Controller* controller) {
            const auto session = weak.lock();
            if (!session || session->phase == WebViewSession::Phase::Ended) return S_OK;
            if (SUCCEEDED(created) && controller == nullptr) created = E_POINTER;
            if (SUCCEEDED(created)) {
              created = resultOf([&] { return controllerReady(*session, weak, controller); });
            }
            if (FAILED(created)) session->fail(setupFailure("cannot create the web view", created));
            return S_OK;
          })
          .Get());
}

// Ends the session it owns on the window's thread: the handlers removed by their tokens,
// the web view closed, the responder last, which answers what is still in flight.
class RuntimeWebView final : public WebView {
 public:
  explicit RuntimeWebView(std::shared_ptr<WebViewSession> session) : session_(std::move(session)) {}

  ~RuntimeWebView() override {
    WebViewSession& session = *session_;
    session.phase = WebViewSession::Phase::Ended;
    session.registrations.removeAll();
    // Answers the calls still in flight while the page can still hear them.
    session.messages.reset();
    // The browser processes end with the controller rather than outliving the window.
    if (session.controller != nullptr) session.controller->Close();
    session.webView.Reset();
    session.controller.Reset();
    session.responder.reset();
    session.environment.Reset();
    session.ui->end();
  }

  void onWindowMessage(UINT message, WPARAM wParam, LPARAM) noexcept override {
    WebViewSession& session = *session_;
    session.ui->onWindowMessage(message);
    if (session.messages) session.messages->onWindowMessage(message);
    switch (message) {
      case WM_SIZE: {
        const bool wasMinimised = std::exchange(session.minimised, wParam == SIZE_MINIMIZED);
        fitToWindow(session);
        if (wasMinimised && !session.minimised && GetActiveWindow() == session.window) {
          focusPage(session);
        }
        break;
      }
      case WM_MOVE:
        if (session.controller != nullptr) session.controller->NotifyParentWindowPositionChanged();
        break;
      case WM_SETFOCUS:
        // The window was activated (at start, by Alt+Tab or a click on its frame): the
        // keyboard goes on into the page.
        focusPage(session);
        break;
      default:
        break;
    }
  }

 private:
  std::shared_ptr<WebViewSession> session_;
};

// From the environment's handler, inside which no dialog may run: the dialog waits for the
// window's message loop, unless attachWebView, still waiting for the loader, shows it on
// its return.
void runtimeFoundMissing(WebViewSession& session, const WeakSession& weak, HRESULT result) {
  session.missingRuntime = result;
  if (session.phase == WebViewSession::Phase::Attaching) return;
  const auto showDialog = [weak] {
    const auto later = weak.lock();
    if (!later || later->phase != WebViewSession::Phase::Running || !later->missingRuntime) return;
    later->fail(showMissingRuntime(later->window, *later->missingRuntime));
  };
  bool posted = false;
  resultOf([&] {
    posted = session.ui->post(showDialog);
    return S_OK;
  });
  if (!posted) session.fail(setupFailure("could not find the WebView2 Runtime", result));
}

}  // namespace

std::variant<std::unique_ptr<WebView>, ShellFailure> attachWebView(HWND window,
                                                                   const HostContext& context,
                                                                   const WindowSettings& settings,
                                                                   WebViewFailed failed) {
  const auto loader = loadWebView2Loader();
  if (const auto* failure = std::get_if<ShellFailure>(&loader)) return *failure;
  const auto createEnvironment = std::get<CreateEnvironmentFunction>(loader);

  const std::shared_ptr<WebViewSession> session(new WebViewSession{
      .window = window, .context = context, .settings = settings, .failed = std::move(failed)});
  // Whatever is returned below, what was made is ended with it.
  auto webView = std::make_unique<RuntimeWebView>(session);
  // The page's local storage is kept per user under the identifier. Without that folder
  // the runtime would keep it beside the executable, which is not writable when the
  // program is installed, and not the user's own.
  const std::optional<std::filesystem::path> dataFolder =
      webViewDataFolder(context.config.identifier);
  if (!dataFolder) {
    return ShellFailure{ShellFailure::Stage::WindowSetup,
                        "cannot find the user's local application-data folder for the web "
                        "view's data"};
  }
  const std::wstring dataFolderText = dataFolder->wstring();

  // Through the product's list only, so that the board, which lists nothing, carries none
  // of the door.
  const ProductCommands commands = productCommands();
  if (commands.glue != nullptr) {
    session->messages = commands.glue->open(window, session->ui, commands, context);
  }

  const WeakSession weak = session;
  const HRESULT started = createEnvironment(
      nullptr, dataFolderText.c_str(), nullptr,
      makeHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
          [weak](HRESULT created, ICoreWebView2Environment* environment) {
            const auto session = weak.lock();
            if (!session || session->phase == WebViewSession::Phase::Ended) return S_OK;
            if (isMissingRuntime(created)) {
              runtimeFoundMissing(*session, weak, created);
              return S_OK;
            }
            if (SUCCEEDED(created) && environment == nullptr) created = E_POINTER;
            if (SUCCEEDED(created)) {
              created = resultOf([&] { return environmentReady(*session, weak, environment); });
            }
            if (FAILED(created)) {
              session->fail(setupFailure("cannot create the web view's environment", created));
            }
            return S_OK;
          })
          .Get());
  // The loader may report a missing runtime both ways, through the handler and its
  // result; the user sees the dialog once, here, outside any handler. On every failure
  // returned, the web view ends with `webView`.
  if (!session->missingRuntime && isMissingRuntime(started)) session->missingRuntime = started;
  if (session->missingRuntime) return showMissingRuntime(window, *session->missingRuntime);
  if (session->failedWhileAttaching) return *session->failedWhileAttaching;
  if (FAILED(started)) return setupFailure("cannot create the web view's environment", started);
  session->phase = WebViewSession::Phase::Running;
  return std::unique_ptr<WebView>(std::move(webView));
}

}  // namespace orvalune::platform
