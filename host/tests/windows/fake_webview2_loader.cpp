// A stand-in WebView2Loader.dll for machines without the WebView2 runtime: the shipped
// orvalune.exe, copied beside it, creates its web view against a runtime of pretend
// objects, which print every call the web view layer makes on standard output, one line
// each, so webview_setup_test.sh can check how the layer sets the web view up and how it
// follows the window. Never shipped.
//
// Like the real runtime, it answers through the window thread's message loop. After the
// first navigation it sends the web view's own request for that address through the
// registered WebResourceRequested handler and prints the response it gets. A message to
// its window of class "OrvaluneFakeWebView2" (see webview_driver.cpp) reports the browser
// process as failed.
//
// The objects are written against WebView2.h's C interface (CINTERFACE): their tables of
// methods are filled with stubs that print "unimplemented <object> slot <n>", and only what
// the layer is expected to call has a body. They are never freed.

#define CINTERFACE
// mingw-w64 knows no eXtended Flow Guard annotation of the C interface's tables.
#define DECLSPEC_XFGVIRT(base, method)

#include <WebView2.h>
#include <shlwapi.h>
#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Every asynchronous answer passes through a message-only window: an entry point stores the
// layer's handler, posts one of these messages and returns, and `receive` later calls the handler
// from the message loop. Control so runs from the exported function to the environment's handler,
// the controller's handler, the navigation, and last the request raised for its address. Each
// object is a C struct whose first field is a table of stubs with some slots replaced. They are
// linked by plain pointers and reached from the single `theEnvironment`, which has to exist before
// any of these messages is handled.
constexpr UINT kCompleteEnvironment = WM_APP + 1;
constexpr UINT kCompleteController = WM_APP + 2;
constexpr UINT kRequestFirstDocument = WM_APP + 3;
// webview_driver.cpp writes this number and the class name below as literals of its own, so a
// change here has to be made there too.
constexpr UINT kFailBrowserProcess = WM_APP + 4;  // sent by webview_driver.exe
constexpr wchar_t kClass[] = L"OrvaluneFakeWebView2";

// Formats the whole line first and hands it over in one `WriteFile`, newline included, so nothing
// waits in a C runtime buffer if the process ends abruptly.
void say(const char* format, ...) {
  char line[4096];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line, sizeof line - 1, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  // `vsnprintf` returns the length the text would have had, not what it stored. For a text of 5000
  // characters it stores 4094 and a terminator; this caps the size at 4094, the newline replaces
  // the terminator, and 4095 bytes go out.
  std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 2);
  line[size++] = '\n';
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(size), &written, nullptr);
}

// Null becomes "(null)", so optional arguments such as the browser folder can be printed without a
// check at the call.
std::string utf8(const wchar_t* text) {
  if (text == nullptr) return "(null)";
  // With a length of -1 the count includes the terminator: for "ab" it is 3, and the last `resize`
  // brings the string back to 2.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  narrow.resize(narrow.size() - 1);
  return narrow;
}

// --- Tables of methods: every slot a stub that names itself ----------------------------

template <int Object, std::size_t Slot>
HRESULT STDMETHODCALLTYPE unimplemented() {
  // The order is fixed by the first template argument given to `stubbed`: 0 is the environment, 4
  // the event's arguments, 8 the failure's arguments. A new kind needs its name at the index it
  // passes.
  static const char* const names[] = {"environment", "controller", "webview",
                                      "settings",    "event-args", "request",
                                      "deferral",    "response",   "failed-args"};
  say("unimplemented %s slot %zu", names[Object], Slot);
  return E_NOTIMPL;
}

// Every object begins with its table and the interfaces it answers for.
struct Object {
  // Has to stay the first field: a COM caller takes the object's address and reads the table's
  // pointer from there.
  void* table;
  // The second entry is null for an object with one interface. The controller uses both, as it is
  // asked for under its first and its second version.
  const IID* interfaces[2];
};

// Hands out the object itself for every interface it lists, without counting, since `keep` counts
// nothing either. An unknown interface gets a null pointer along with the error, as COM requires.
HRESULT STDMETHODCALLTYPE query(Object* self, REFIID iid, void** out) {
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, *self->interfaces[0]) ||
      (self->interfaces[1] != nullptr && IsEqualIID(iid, *self->interfaces[1]))) {
    *out = self;
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}
// Serves as both AddRef and Release. The constant 1 tells the layer that the object still lives,
// however often it releases it.
ULONG STDMETHODCALLTYPE keep(Object*) { return 1; }

template <int Object, typename Table, std::size_t... Slots>
Table stubbed(std::index_sequence<Slots...>) {
  // Stops the build if a table has more slots than there are stubs; otherwise the copy below would
  // read past the end of `stubs`.
  static_assert(sizeof(Table) / sizeof(void*) <= sizeof...(Slots));
  // One instantiation for each slot, so a stub knows its own number without looking at its
  // arguments.
  void* const stubs[] = {reinterpret_cast<void*>(&unimplemented<Object, Slots>)...};
  Table table;
  auto** slots = reinterpret_cast<void**>(&table);
  // Treats the table as a plain array of pointers. The deferral's, for example, has 4 slots: the
  // loop fills 0 to 3, the three lines after it replace 0 to 2, and the caller then puts
  // `complete` in slot 3.
  for (std::size_t slot = 0; slot < sizeof(Table) / sizeof(void*); ++slot)
    slots[slot] = stubs[slot];
  // IUnknown, the same for every object (none is ever freed).
  slots[0] = reinterpret_cast<void*>(&query);
  slots[1] = reinterpret_cast<void*>(&keep);
  slots[2] = reinterpret_cast<void*>(&keep);
  return table;
}

template <int Object, typename Table>
Table stubbed() {
  // 128 is only an upper bound on the slots of a table; raise it if the assertion above fails for
  // a larger interface.
  return stubbed<Object, Table>(std::make_index_sequence<128>{});
}

template <typename Interface>
struct Fake {
  // Kept at the start of every object, which is what makes the casts between an interface pointer
  // and its struct work in both directions. A virtual method in a derived struct would put a
  // hidden pointer before it and break them all.
  Object base;
  Interface* as() { return reinterpret_cast<Interface*>(this); }
};

// --- The objects -------------------------------------------------------------------------

struct Response : Fake<ICoreWebView2WebResourceResponse> {
  int status = 0;
  std::string reason, headers, body;
};

struct Deferral : Fake<ICoreWebView2Deferral> {
  // Kept here rather than in the event's arguments because `complete` receives nothing but the
  // deferral.
  Response* response = nullptr;  // set by the event's put_Response
  // The thread that raised the event, for `complete` to compare with the one it is called on.
  DWORD windowThread = 0;
};

struct Request : Fake<ICoreWebView2WebResourceRequest> {
  std::wstring uri;
};

struct EventArgs : Fake<ICoreWebView2WebResourceRequestedEventArgs> {
  // Both are made together with the arguments, before the event is raised, so the getters only
  // hand them out.
  Request* request;
  Deferral* deferral;
};

struct FailedArgs : Fake<ICoreWebView2ProcessFailedEventArgs> {};

struct Settings : Fake<ICoreWebView2Settings> {};

struct WebView : Fake<ICoreWebView2> {
  Settings* settings;
  // Room for one handler of each kind: registering another replaces the one before. Null means
  // that none was registered, which is checked before the event is raised.
  ICoreWebView2WebResourceRequestedEventHandler* requested = nullptr;
  ICoreWebView2ProcessFailedEventHandler* failed = nullptr;
  // Overwritten by each navigation, so it holds the latest address.
  std::wstring firstAddress;
};

struct Controller : Fake<ICoreWebView2Controller2> {
  WebView* webView;
};

struct Environment : Fake<ICoreWebView2Environment> {
  Controller* controller;
  HWND messages = nullptr;
  // Each handler is stored by the call that starts the creation and invoked when the posted
  // message arrives. A second call before then would replace it.
  ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreated = nullptr;
  ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* controllerCreated = nullptr;
};

// Global because `navigate` and the window procedure are given no pointer to the environment. It
// is still null while the window is being created, when `receive` already gets messages; those
// fall to its default case, which does not touch it.
Environment* theEnvironment = nullptr;

// Settings: each switch the layer sets is printed.
#define ORVALUNE_PRINT_SETTING(name)                                         \
  HRESULT STDMETHODCALLTYPE put_##name(ICoreWebView2Settings*, BOOL value) { \
    say("setting " #name " %d", value);                                      \
    return S_OK;                                                             \
  }
// The macro gives the method and the printed line the same name. A setter must also be entered in
// the settings table in `newEnvironment`, or its call prints as unimplemented.
ORVALUNE_PRINT_SETTING(IsScriptEnabled)
ORVALUNE_PRINT_SETTING(IsWebMessageEnabled)
ORVALUNE_PRINT_SETTING(AreDefaultScriptDialogsEnabled)
ORVALUNE_PRINT_SETTING(IsStatusBarEnabled)
ORVALUNE_PRINT_SETTING(AreDevToolsEnabled)
ORVALUNE_PRINT_SETTING(AreDefaultContextMenusEnabled)
ORVALUNE_PRINT_SETTING(AreHostObjectsAllowed)
ORVALUNE_PRINT_SETTING(IsZoomControlEnabled)
ORVALUNE_PRINT_SETTING(IsBuiltInErrorPageEnabled)
#undef ORVALUNE_PRINT_SETTING

// The response factory and the request's answer.
HRESULT STDMETHODCALLTYPE createResponse(ICoreWebView2Environment*, IStream* content, int status,
                                         LPCWSTR reason, LPCWSTR headers,
                                         ICoreWebView2WebResourceResponse** out) {
  // No slot is replaced beyond IUnknown's, so a layer that reads a response back prints an
  // "unimplemented response" line.
  static ICoreWebView2WebResourceResponseVtbl table =
      stubbed<7, ICoreWebView2WebResourceResponseVtbl>();
  auto* response = new Response();
  response->base = {&table, {&IID_ICoreWebView2WebResourceResponse, nullptr}};
  response->status = status;
  response->reason = utf8(reason);
  response->headers = utf8(headers);
  char chunk[65536];
  ULONG read = 0;
  LARGE_INTEGER start{};
  // The layer may hand over a stream whose position is at its end, after writing to it; without
  // the rewind the body would come out empty.
  content->lpVtbl->Seek(content, start, STREAM_SEEK_SET, nullptr);
  // Copies the body at once, so nothing later depends on the stream. A body of 150000 bytes
  // arrives as 65536, 65536 and 18928, and the read that returns 0 ends the loop; a failed read
  // ends it too, keeping what came before.
  while (SUCCEEDED(content->lpVtbl->Read(content, chunk, sizeof chunk, &read)) && read > 0) {
    response->body.append(chunk, read);
  }
  *out = response->as();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE getUri(ICoreWebView2WebResourceRequest* self, LPWSTR* uri) {
  // The caller owns the copy and frees it with `CoTaskMemFree`, which is why it comes from the COM
  // allocator. The extra character is the terminator.
  const std::wstring& text = reinterpret_cast<Request*>(self)->uri;
  *uri = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  std::copy(text.c_str(), text.c_str() + text.size() + 1, *uri);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE getRequest(ICoreWebView2WebResourceRequestedEventArgs* self,
                                     ICoreWebView2WebResourceRequest** request) {
  *request = reinterpret_cast<EventArgs*>(self)->request->as();
  return S_OK;
}

// Every call returns the same deferral, made with the event; asking for it prints nothing.
HRESULT STDMETHODCALLTYPE getDeferral(ICoreWebView2WebResourceRequestedEventArgs* self,
                                      ICoreWebView2Deferral** deferral) {
  *deferral = reinterpret_cast<EventArgs*>(self)->deferral->as();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE putResponse(ICoreWebView2WebResourceRequestedEventArgs* self,
                                      ICoreWebView2WebResourceResponse* response) {
  // Passes the response on to the deferral, so it has to be set before `Complete` to be printed.
  // The cast is unchecked: the response must be one that `createResponse` made.
  reinterpret_cast<EventArgs*>(self)->deferral->response = reinterpret_cast<Response*>(response);
  return S_OK;
}

// The response is printed here and not in `putResponse`, so a line appears only once the layer has
// finished the request.
HRESULT STDMETHODCALLTYPE complete(ICoreWebView2Deferral* self) {
  const auto* deferral = reinterpret_cast<Deferral*>(self);
  const Response* response = deferral->response;
  if (response == nullptr) {
    say("completed without a response");
    return S_OK;
  }
  std::string headers = response->headers;
  // Keeps the answer on one line: "A: 1\r\nB: 2" becomes "A: 1 | B: 2". A line break after the
  // last header turns into the separator before the byte count.
  for (std::size_t at = 0; (at = headers.find("\r\n", at)) != std::string::npos;) {
    headers.replace(at, 2, " | ");
  }
  say("response %d %s | %s%zu bytes, completed on the window's thread: %s", response->status,
      response->reason.c_str(), headers.c_str(), response->body.size(),
      GetCurrentThreadId() == deferral->windowThread ? "yes" : "no");
  return S_OK;
}

// The only kind of failure reported, whichever process the layer might ask about.
HRESULT STDMETHODCALLTYPE getFailedKind(ICoreWebView2ProcessFailedEventArgs*,
                                        COREWEBVIEW2_PROCESS_FAILED_KIND* kind) {
  *kind = COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
  return S_OK;
}

// The web view.
HRESULT STDMETHODCALLTYPE getSettings(ICoreWebView2* self, ICoreWebView2Settings** settings) {
  *settings = reinterpret_cast<WebView*>(self)->settings->as();
  return S_OK;
}

// The filter is printed but not stored, so the request after a navigation is raised whether or not
// a filter matches its address.
HRESULT STDMETHODCALLTYPE addFilter(ICoreWebView2*, LPCWSTR uri,
                                    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  say("filter %s context %d", utf8(uri).c_str(), static_cast<int>(context));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE addRequested(ICoreWebView2* self,
                                       ICoreWebView2WebResourceRequestedEventHandler* handler,
                                       EventRegistrationToken* token) {
  say("handler WebResourceRequested");
  // The handler is called after this method has returned, when the layer may have let go of its
  // own reference. Nothing releases this one.
  handler->lpVtbl->AddRef(handler);
  reinterpret_cast<WebView*>(self)->requested = handler;
  // The three registrations give different tokens, 1 to 3, but none is looked up again.
  token->value = 1;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE addProcessFailed(ICoreWebView2* self,
                                           ICoreWebView2ProcessFailedEventHandler* handler,
                                           EventRegistrationToken* token) {
  say("handler ProcessFailed");
  handler->lpVtbl->AddRef(handler);
  reinterpret_cast<WebView*>(self)->failed = handler;
  token->value = 2;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE addNewWindowRequested(ICoreWebView2*,
                                                ICoreWebView2NewWindowRequestedEventHandler*,
                                                EventRegistrationToken* token) {
  // The handler is not kept, because this event is never raised; only its registration shows.
  say("handler NewWindowRequested");
  token->value = 3;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE navigate(ICoreWebView2* self, LPCWSTR uri) {
  say("navigate %s", utf8(uri).c_str());
  reinterpret_cast<WebView*>(self)->firstAddress = uri;
  // Posted, not called, so `Navigate` returns before the request reaches the layer, as with a real
  // browser. Two navigations in a row would both request the second address, since it is read when
  // the message is handled.
  PostMessageW(theEnvironment->messages, kRequestFirstDocument, 0, 0);
  return S_OK;
}

// The controller.
HRESULT STDMETHODCALLTYPE getWebView(ICoreWebView2Controller2* self, ICoreWebView2** webView) {
  *webView = reinterpret_cast<Controller*>(self)->webView->as();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE putBounds(ICoreWebView2Controller2*, RECT bounds) {
  say("bounds %ld %ld %ld %ld", bounds.left, bounds.top, bounds.right, bounds.bottom);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE putVisible(ICoreWebView2Controller2*, BOOL visible) {
  say("visible %d", visible);
  return S_OK;
}

// Prints nothing, unlike its neighbours, so moving the window adds no lines to the output.
HRESULT STDMETHODCALLTYPE parentMoved(ICoreWebView2Controller2*) { return S_OK; }

// Leaves the objects as they are: later calls on the controller are still answered and printed.
HRESULT STDMETHODCALLTYPE closeController(ICoreWebView2Controller2*) {
  say("closed");
  return S_OK;
}

HRESULT STDMETHODCALLTYPE putBackground(ICoreWebView2Controller2*, COREWEBVIEW2_COLOR colour) {
  // Alpha comes first, so an opaque colour starts with 255.
  say("background %u %u %u %u", colour.A, colour.R, colour.G, colour.B);
  return S_OK;
}

// The environment.
HRESULT STDMETHODCALLTYPE
createController(ICoreWebView2Environment* self, HWND parent,
                 ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  // The title shows which window the layer passed as parent; one longer than 255 characters is
  // cut.
  wchar_t title[256] = L"";
  GetWindowTextW(parent, title, 256);
  say("controller in the window \"%s\"", utf8(title).c_str());
  auto* environment = reinterpret_cast<Environment*>(self);
  // Held until `kCompleteController` is handled, after this call has returned.
  handler->lpVtbl->AddRef(handler);
  environment->controllerCreated = handler;
  PostMessageW(environment->messages, kCompleteController, 0, 0);
  return S_OK;
}

void requestFirstDocument(const Environment& environment) {
  // The tables are static because objects keep pointing at them after this function returns;
  // filled once, they serve every later request.
  static ICoreWebView2WebResourceRequestedEventArgsVtbl argsTable = [] {
    auto table = stubbed<4, ICoreWebView2WebResourceRequestedEventArgsVtbl>();
    table.get_Request = getRequest;
    table.GetDeferral = getDeferral;
    table.put_Response = putResponse;
    return table;
  }();
  static ICoreWebView2WebResourceRequestVtbl requestTable = [] {
    auto table = stubbed<5, ICoreWebView2WebResourceRequestVtbl>();
    table.get_Uri = getUri;
    return table;
  }();
  static ICoreWebView2DeferralVtbl deferralTable = [] {
    auto table = stubbed<6, ICoreWebView2DeferralVtbl>();
    table.Complete = complete;
    return table;
  }();
  WebView& webView = *environment.controller->webView;
  if (webView.requested == nullptr) {
    say("no WebResourceRequested handler for %s", utf8(webView.firstAddress.c_str()).c_str());
    return;
  }
  // New for each request and left allocated: the layer may complete the deferral long after
  // `Invoke` has returned, from another call.
  auto* request = new Request{{{&requestTable, {&IID_ICoreWebView2WebResourceRequest, nullptr}}},
                              webView.firstAddress};
  auto* deferral = new Deferral{{{&deferralTable, {&IID_ICoreWebView2Deferral, nullptr}}}};
  // This function runs inside the window procedure, so the current thread is the window's.
  deferral->windowThread = GetCurrentThreadId();
  auto* args =
      new EventArgs{{{&argsTable, {&IID_ICoreWebView2WebResourceRequestedEventArgs, nullptr}}},
                    request,
                    deferral};
  webView.requested->lpVtbl->Invoke(webView.requested, webView.as(), args->as());
}

// Runs on the thread that created the environment, when that thread dispatches its messages; the
// layer's handlers are therefore called there as well.
LRESULT CALLBACK receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Environment* environment = theEnvironment;
  switch (message) {
    case kCompleteEnvironment:
      environment->environmentCreated->lpVtbl->Invoke(environment->environmentCreated, S_OK,
                                                      environment->as());
      return 0;
    case kCompleteController:
      // In the C interface the two versions of the controller are unrelated structs, hence the
      // cast. It holds because the second version's table begins with all the slots of the first.
      environment->controllerCreated->lpVtbl->Invoke(
          environment->controllerCreated, S_OK,
          reinterpret_cast<ICoreWebView2Controller*>(environment->controller->as()));
      return 0;
    case kRequestFirstDocument:
      requestFirstDocument(*environment);
      return 0;
    case kFailBrowserProcess: {
      static ICoreWebView2ProcessFailedEventArgsVtbl table = [] {
        auto stubs = stubbed<8, ICoreWebView2ProcessFailedEventArgsVtbl>();
        stubs.get_ProcessFailedKind = getFailedKind;
        return stubs;
      }();
      // One object serves every report, as the failure it describes never varies.
      static FailedArgs args{{{&table, {&IID_ICoreWebView2ProcessFailedEventArgs, nullptr}}}};
      WebView& webView = *environment->controller->webView;
      // Printed before the handler runs, so whatever the layer does in answer follows this line in
      // the output.
      say("failing the browser process");
      if (webView.failed != nullptr) {
        webView.failed->lpVtbl->Invoke(webView.failed, webView.as(), args.as());
      }
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Builds the objects from the innermost outwards, since each is given a pointer to the one it
// holds: settings, web view, controller, environment.
Environment* newEnvironment() {
  static ICoreWebView2EnvironmentVtbl environmentTable = [] {
    auto table = stubbed<0, ICoreWebView2EnvironmentVtbl>();
    table.CreateCoreWebView2Controller = createController;
    table.CreateWebResourceResponse = createResponse;
    return table;
  }();
  static ICoreWebView2Controller2Vtbl controllerTable = [] {
    // Made for the second version of the interface, whose own slots include the background
    // colour's setter.
    auto table = stubbed<1, ICoreWebView2Controller2Vtbl>();
    table.get_CoreWebView2 = getWebView;
    table.put_Bounds = putBounds;
    table.put_IsVisible = putVisible;
    table.NotifyParentWindowPositionChanged = parentMoved;
    table.Close = closeController;
    table.put_DefaultBackgroundColor = putBackground;
    return table;
  }();
  static ICoreWebView2Vtbl webViewTable = [] {
    auto table = stubbed<2, ICoreWebView2Vtbl>();
    table.get_Settings = getSettings;
    table.AddWebResourceRequestedFilter = addFilter;
    table.add_WebResourceRequested = addRequested;
    table.add_ProcessFailed = addProcessFailed;
    table.add_NewWindowRequested = addNewWindowRequested;
    table.Navigate = navigate;
    return table;
  }();
  static ICoreWebView2SettingsVtbl settingsTable = [] {
    auto table = stubbed<3, ICoreWebView2SettingsVtbl>();
    table.put_IsScriptEnabled = put_IsScriptEnabled;
    table.put_IsWebMessageEnabled = put_IsWebMessageEnabled;
    table.put_AreDefaultScriptDialogsEnabled = put_AreDefaultScriptDialogsEnabled;
    table.put_IsStatusBarEnabled = put_IsStatusBarEnabled;
    table.put_AreDevToolsEnabled = put_AreDevToolsEnabled;
    table.put_AreDefaultContextMenusEnabled = put_AreDefaultContextMenusEnabled;
    table.put_AreHostObjectsAllowed = put_AreHostObjectsAllowed;
    table.put_IsZoomControlEnabled = put_IsZoomControlEnabled;
    table.put_IsBuiltInErrorPageEnabled = put_IsBuiltInErrorPageEnabled;
    return table;
  }();
  auto* settings = new Settings{{{&settingsTable, {&IID_ICoreWebView2Settings, nullptr}}}};
  auto* webView = new WebView();
  webView->base = {&webViewTable, {&IID_ICoreWebView2, nullptr}};
  webView->settings = settings;
  auto* controller = new Controller{
      {{&controllerTable, {&IID_ICoreWebView2Controller, &IID_ICoreWebView2Controller2}}}, webView};
  auto* environment =
      new Environment{{{&environmentTable, {&IID_ICoreWebView2Environment, nullptr}}}, controller};

  // A failed registration is not reported here, and one already made under this name would simply
  // be used by the creation below.
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = receive;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClass;
  RegisterClassExW(&windowClass);
  // A child of `HWND_MESSAGE` is never visible and is missed by an ordinary window search, so
  // webview_driver.cpp looks for it under that parent. It belongs to the calling thread, whose
  // loop has to run for any answer to arrive.
  environment->messages = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          windowClass.hInstance, nullptr);
  return environment;
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browserExecutableFolder, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  say("environment browser folder %s, data folder %s, options %s",
      utf8(browserExecutableFolder).c_str(), utf8(userDataFolder).c_str(),
      options != nullptr ? "given" : "(null)");
  // A further call reuses the same environment, controller and web view, and only the handler is
  // replaced.
  if (theEnvironment == nullptr) theEnvironment = newEnvironment();
  handler->lpVtbl->AddRef(handler);
  theEnvironment->environmentCreated = handler;
  // Returns success before the environment is delivered; the result the layer waits for comes
  // through the handler.
  PostMessageW(theEnvironment->messages, kCompleteEnvironment, 0, 0);
  return S_OK;
}
