// A stand-in WebView2Loader.dll for machines without the WebView2 runtime: the shipped
// orvalune.exe, copied beside it, creates its web view against a runtime of pretend
// objects, which print every call the web view layer makes on standard output, one line
// each, so the tests can check how the layer sets the web view up, follows the window and
// ends. Never shipped.
//
// Like the real runtime, it answers through the window thread's message loop. After the
// first navigation it sends the web view's own request for that address through the
// registered WebResourceRequested handler and prints the response it gets. A message to
// its window of class "OrvaluneFakeWebView2" (see webview_driver.cpp) reports the browser
// process as failed. With FAKE_WEBVIEW2_RUNTIME=missing in the environment it finds no
// runtime, and says so through the environment's completion handler, as the real loader
// may; with FAKE_WEBVIEW2_RUNTIME=old it is a runtime from before ICoreWebView2Settings3
// and ICoreWebView2_11, whose objects refuse those interfaces and their successors; with
// refuses-environment or refuses-controller it refuses to create that object, as the
// runtime does when another program holds the user data folder or access is denied
// (E_ACCESSDENIED for the environment, 0x8007139F for the controller).
//
// Like the real runtime, it raises NavigationStarting before every document it loads,
// the first one included, and loads none whose navigation the layer cancels. A second
// message to its window ("raise", sent by webview_driver.exe) raises the events of the
// cases listed, one a line, in the file FAKE_WEBVIEW2_EVENTS names, and prints each case
// with the layer's answer ("answer <case> => <answer>"):
//   navigation user|script new|reload|history <address>   NavigationStarting
//   frame user|script <address>                           FrameNavigationStarting
//   new-window user|script <address>                      NewWindowRequested
//   permission <kind>                                     PermissionRequested (camera, ...)
//   menu <name>,<name>,-,<name>                           ContextMenuRequested ("-": a line)
//   drop <address>                                        a file or link dropped onto the
//                                                         web view
//   request document|shared-worker|service-worker <address>
//                                                         a request of that source kind
//   process <kind>                                        ProcessFailed of that kind
//                                                         (browser-exited, render-exited,
//                                                         render-unresponsive, ...)
//   key [Ctrl+][Shift+][Alt+]<key>                        a key pressed in the page: A-Z,
//                                                         0-9, F1-F12, Left, Right, Home,
//                                                         BrowserBack, BrowserRefresh
//   mark / page                                           a marker set in the page's state,
//                                                         and whether that page still shows
// The page is the pretend document the runtime shows: a navigation that goes on replaces
// it, and its marker with it. Keys and drops act as Microsoft documents them: a key with
// Ctrl or Alt held, or one that types no character, is first raised as the controller's
// AcceleratorKeyPressed, and a key marked handled there goes no further; the browser keys
// then reload, go back, print or find unless AreBrowserAcceleratorKeysEnabled is off, and
// every other key reaches the page; a dropped file or link raises NewWindowRequested,
// started by the user, never NavigationStarting (WebView2Feedback #2527, #1833). A request
// is raised as WebResourceRequested when a filter matches its address and covers its
// source kind (AddWebResourceRequestedFilter covers documents only), and is answered with
// the response the layer sets; without one it "goes to the network".
//
// It holds the layer to WebView2's rules that a test can see:
//   - every object it hands out counts the references the layer takes, and every handler
//     it is given is held from its add_ to its remove_; when the process ends it prints
//     either "at exit: every reference returned and every handler removed" or one line for
//     each count left above or below zero and each handler never removed;
//   - a message loop run inside one of the layer's handlers (a modal dialog among them) is
//     caught: before each call to a handler it posts itself a message that only such a
//     loop can dispatch before the handler returns;
//   - MoveFocus is printed, so the tests see when the page gets the keyboard.
//
// The objects are written against WebView2.h's C interface (CINTERFACE): their tables of
// methods are filled with stubs that print "unimplemented <object> slot <n>", and only what
// the layer is expected to call has a body. They are never freed. An event of the web view
// or the controller takes one ORVALUNE_FAKE_EVENT line and its two slots in the table.

#define CINTERFACE
// mingw-w64 knows no eXtended Flow Guard annotation of the C interface's tables.
#define DECLSPEC_XFGVIRT(base, method)

#include <WebView2.h>
#include <shlwapi.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr UINT kCompleteEnvironment = WM_APP + 1;
constexpr UINT kCompleteController = WM_APP + 2;
constexpr UINT kRequestFirstDocument = WM_APP + 3;
constexpr UINT kFailBrowserProcess = WM_APP + 4;  // sent by webview_driver.exe
constexpr UINT kNestedLoopProbe = WM_APP + 5;
constexpr UINT kRaiseEvents = WM_APP + 6;  // sent by webview_driver.exe
constexpr wchar_t kClass[] = L"OrvaluneFakeWebView2";

void say(const char* format, ...) {
  char line[4096];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line, sizeof line - 1, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 2);
  line[size++] = '\n';
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(size), &written, nullptr);
}

std::string utf8(const wchar_t* text) {
  if (text == nullptr) return "(null)";
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  narrow.resize(narrow.size() - 1);
  return narrow;
}

bool runtimeIs(const wchar_t* mode) {
  wchar_t value[32] = L"";
  const DWORD length = GetEnvironmentVariableW(L"FAKE_WEBVIEW2_RUNTIME", value, 32);
  return length > 0 && length < 32 && std::wstring(value) == mode;
}
bool runtimeMissing() { return runtimeIs(L"missing"); }
// The interface a runtime from before ICoreWebView2Settings3 and ICoreWebView2_11 knows;
// it knows neither ICoreWebView2Settings8 nor ICoreWebView2_22 either.
const IID* ifNew(const IID& iid) { return runtimeIs(L"old") ? nullptr : &iid; }

std::wstring wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, result.data(), length);
  result.resize(result.size() - 1);
  return result;
}

// A text handed to the layer, which frees it with CoTaskMemFree.
HRESULT handText(const std::wstring& text, LPWSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (*out == nullptr) return E_OUTOFMEMORY;
  std::copy(text.c_str(), text.c_str() + text.size() + 1, *out);
  return S_OK;
}

// --- Objects and their references --------------------------------------------------------

enum Kind {
  Environment_,
  Controller_,
  WebView_,
  Settings_,
  EventArgs_,
  Request_,
  Deferral_,
  Response_,
  FailedArgs_,
  NavigationArgs_,
  NewWindowArgs_,
  PermissionArgs_,
  MenuArgs_,
  MenuItems_,
  MenuItem_,
  KeyArgs_,
  MessageArgs_,
  ContentArgs_
};
constexpr const char* kKinds[] = {
    "environment",     "controller",      "webview",     "settings",    "event-args",
    "request",         "deferral",        "response",    "failed-args", "navigation-args",
    "new-window-args", "permission-args", "menu-args",   "menu-items",  "menu-item",
    "key-args",        "message-args",    "content-args"};

// Every object begins with its table, the interfaces it answers for, its kind and the
// references the layer holds on it (the stand-in's own pointers are not counted).
struct Object {
  void* table;
  const IID* interfaces[10];  // up to the first null
  Kind kind;
  LONG references = 0;
};

// Plain data, so it is still there when the process ends and the report is printed.
Object* made[4096];
LONG madeCount = 0;

template <typename Made>
Made* remember(Made* object) {
  const LONG at = InterlockedIncrement(&madeCount) - 1;
  if (at < static_cast<LONG>(std::size(made))) made[at] = &object->base;
  return object;
}

HRESULT STDMETHODCALLTYPE query(Object* self, REFIID iid, void** out) {
  bool known = IsEqualIID(iid, IID_IUnknown);
  for (const IID* answered : self->interfaces) {
    if (answered == nullptr) break;
    known = known || IsEqualIID(iid, *answered);
  }
  if (known) {
    *out = self;
    InterlockedIncrement(&self->references);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}
ULONG STDMETHODCALLTYPE addReference(Object* self) {
  return static_cast<ULONG>(InterlockedIncrement(&self->references));
}
ULONG STDMETHODCALLTYPE release(Object* self) {
  return static_cast<ULONG>(InterlockedDecrement(&self->references));
}

// An object handed out through an out-parameter carries a reference for the caller.
template <typename Interface, typename Fake>
HRESULT handOut(Fake* object, Interface** out) {
  InterlockedIncrement(&object->base.references);
  *out = object->as();
  return S_OK;
}

// --- Tables of methods: every slot a stub that names itself ----------------------------

template <int Object, std::size_t Slot>
HRESULT STDMETHODCALLTYPE unimplemented() {
  say("unimplemented %s slot %zu", kKinds[Object], Slot);
  return E_NOTIMPL;
}

template <int Object, typename Table, std::size_t... Slots>
Table stubbed(std::index_sequence<Slots...>) {
  static_assert(sizeof(Table) / sizeof(void*) <= sizeof...(Slots));
  void* const stubs[] = {reinterpret_cast<void*>(&unimplemented<Object, Slots>)...};
  Table table;
  auto** slots = reinterpret_cast<void**>(&table);
  for (std::size_t slot = 0; slot < sizeof(Table) / sizeof(void*); ++slot)
    slots[slot] = stubs[slot];
  // IUnknown, the same for every object.
  slots[0] = reinterpret_cast<void*>(&query);
  slots[1] = reinterpret_cast<void*>(&addReference);
  slots[2] = reinterpret_cast<void*>(&release);
  return table;
}

// A stand-in for Interface, of one kind; its table is Interface's own table of methods.
template <typename Interface, Kind kindOf>
struct Fake {
  using Table = std::remove_const_t<std::remove_pointer_t<decltype(Interface::lpVtbl)>>;
  static constexpr Kind standIn = kindOf;
  Object base;
  Interface* as() { return reinterpret_cast<Interface*>(this); }
};

// The table of Made's interface, every slot a stub that names Made's kind.
template <typename Made>
typename Made::Table stubbed() {
  return stubbed<Made::standIn, typename Made::Table>(std::make_index_sequence<128>{});
}

// A new stand-in with the methods of `table`, answering for `interfaces` (a null one is an
// interface the runtime is too old for), kept for the report at exit.
template <typename Made>
Made* make(typename Made::Table& table, std::initializer_list<const IID*> interfaces) {
  auto* object = remember(new Made());
  object->base.table = &table;
  std::copy_n(interfaces.begin(), std::min(interfaces.size(), std::size(object->base.interfaces)),
              object->base.interfaces);
  object->base.kind = Made::standIn;
  return object;
}

// --- The objects -------------------------------------------------------------------------

struct Response : Fake<ICoreWebView2WebResourceResponse, Response_> {
  int status = 0;
  std::string reason, headers, body;
};

struct Deferral : Fake<ICoreWebView2Deferral, Deferral_> {
  Response* response = nullptr;  // set by the event's put_Response
  DWORD windowThread = 0;
  bool taken = false;      // the layer asked for it
  bool completed = false;  // and completed it
};

struct Request : Fake<ICoreWebView2WebResourceRequest, Request_> {
  std::wstring uri;
};

struct EventArgs : Fake<ICoreWebView2WebResourceRequestedEventArgs, EventArgs_> {
  Request* request;
  Deferral* deferral;
};

struct FailedArgs : Fake<ICoreWebView2ProcessFailedEventArgs, FailedArgs_> {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind = COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
};

struct Settings : Fake<ICoreWebView2Settings8, Settings_> {};

struct NavigationArgs : Fake<ICoreWebView2NavigationStartingEventArgs3, NavigationArgs_> {
  std::wstring uri;
  BOOL user = FALSE;
  COREWEBVIEW2_NAVIGATION_KIND kind = COREWEBVIEW2_NAVIGATION_KIND_NEW_DOCUMENT;
  BOOL cancel = FALSE;
};

struct NewWindowArgs : Fake<ICoreWebView2NewWindowRequestedEventArgs, NewWindowArgs_> {
  std::wstring uri;
  BOOL user = FALSE;
  BOOL handled = FALSE;
};

struct PermissionArgs : Fake<ICoreWebView2PermissionRequestedEventArgs, PermissionArgs_> {
  COREWEBVIEW2_PERMISSION_KIND kind{};
  COREWEBVIEW2_PERMISSION_STATE state = COREWEBVIEW2_PERMISSION_STATE_DEFAULT;
};

struct MenuItem : Fake<ICoreWebView2ContextMenuItem, MenuItem_> {
  std::wstring name;
  COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND kind{};
};

struct MenuItems : Fake<ICoreWebView2ContextMenuItemCollection, MenuItems_> {
  std::vector<MenuItem*> items;
};

struct MenuArgs : Fake<ICoreWebView2ContextMenuRequestedEventArgs, MenuArgs_> {
  MenuItems* items;
  BOOL handled = FALSE;
};

// A web message as the page posted it: a string (postMessage("…")) or any other value,
// which the runtime carries as its JSON.
struct MessageArgs : Fake<ICoreWebView2WebMessageReceivedEventArgs, MessageArgs_> {
  std::wstring source;
  std::wstring json;
  bool isString = false;
  std::wstring text;
};

struct ContentArgs : Fake<ICoreWebView2ContentLoadingEventArgs, ContentArgs_> {};

struct KeyArgs : Fake<ICoreWebView2AcceleratorKeyPressedEventArgs, KeyArgs_> {
  COREWEBVIEW2_KEY_EVENT_KIND kind{};
  UINT key = 0;
  BOOL handled = FALSE;
};

// A WebResourceRequested filter as the layer added it, and the sources it covers.
struct Filter {
  std::wstring uri;
  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS sources;
};

struct WebView : Fake<ICoreWebView2_22, WebView_> {
  Settings* settings;
  std::vector<Filter> filters;
  std::wstring firstAddress;
  // The pretend page: which document shows, and the document the marker was set in.
  std::wstring address;
  int document = 0;
  int marked = -1;
};

struct Controller : Fake<ICoreWebView2Controller2, Controller_> {
  WebView* webView;
};

struct Environment : Fake<ICoreWebView2Environment, Environment_> {
  Controller* controller;
  HWND messages = nullptr;
  ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreated = nullptr;
  ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* controllerCreated = nullptr;
};

Environment* theEnvironment = nullptr;

// --- Handlers: held from add_ to remove_, called with a watch for nested loops -----------

struct Registration {
  const char* event;
  IUnknown* handler;  // one reference, until removed
  INT64 token;
};
Registration registrations[64];
int registrationCount = 0;
INT64 nextToken = 1;

HRESULT addHandler(const char* event, void* handler, EventRegistrationToken* token) {
  if (handler == nullptr || token == nullptr) return E_POINTER;
  if (registrationCount == static_cast<int>(std::size(registrations))) return E_OUTOFMEMORY;
  auto* unknown = static_cast<IUnknown*>(handler);
  unknown->lpVtbl->AddRef(unknown);
  registrations[registrationCount++] = {event, unknown, nextToken};
  token->value = nextToken++;
  say("handler %s", event);
  return S_OK;
}

HRESULT removeHandler(const char* event, EventRegistrationToken token) {
  for (int at = 0; at < registrationCount; ++at) {
    Registration& registration = registrations[at];
    if (registration.handler == nullptr || registration.token != token.value ||
        std::string(registration.event) != event) {
      continue;
    }
    registration.handler->lpVtbl->Release(registration.handler);
    registration.handler = nullptr;
    say("removed handler %s", event);
    return S_OK;
  }
  say("removed an unknown %s token %lld", event, static_cast<long long>(token.value));
  return S_OK;
}

// The live handler of `event`, if any.
template <typename Handler>
Handler* handlerOf(const char* event) {
  for (int at = 0; at < registrationCount; ++at) {
    const Registration& registration = registrations[at];
    if (registration.handler != nullptr && std::string(registration.event) == event) {
      return reinterpret_cast<Handler*>(registration.handler);
    }
  }
  return nullptr;
}

#define ORVALUNE_FAKE_EVENT_OF(Owner, Event, Handler)                                             \
  HRESULT STDMETHODCALLTYPE add##Event(Owner*, Handler* handler, EventRegistrationToken* token) { \
    return addHandler(#Event, handler, token);                                                    \
  }                                                                                               \
  HRESULT STDMETHODCALLTYPE remove##Event(Owner*, EventRegistrationToken token) {                 \
    return removeHandler(#Event, token);                                                          \
  }
#define ORVALUNE_FAKE_EVENT(Owner, Event) \
  ORVALUNE_FAKE_EVENT_OF(Owner, Event, ICoreWebView2##Event##EventHandler)
#define ORVALUNE_FAKE_EVENT_SLOTS(table, Event) \
  (table).add_##Event = add##Event;             \
  (table).remove_##Event = remove##Event

ORVALUNE_FAKE_EVENT(ICoreWebView2_22, WebResourceRequested)
ORVALUNE_FAKE_EVENT(ICoreWebView2_22, ProcessFailed)
ORVALUNE_FAKE_EVENT(ICoreWebView2_22, NewWindowRequested)
ORVALUNE_FAKE_EVENT(ICoreWebView2_22, NavigationStarting)
ORVALUNE_FAKE_EVENT_OF(ICoreWebView2_22, FrameNavigationStarting,
                       ICoreWebView2NavigationStartingEventHandler)
ORVALUNE_FAKE_EVENT(ICoreWebView2_22, PermissionRequested)
ORVALUNE_FAKE_EVENT(ICoreWebView2_22, ContextMenuRequested)
ORVALUNE_FAKE_EVENT(ICoreWebView2_22, WebMessageReceived)
ORVALUNE_FAKE_EVENT(ICoreWebView2_22, ContentLoading)
ORVALUNE_FAKE_EVENT(ICoreWebView2_22, FrameCreated)
ORVALUNE_FAKE_EVENT(ICoreWebView2Controller2, AcceleratorKeyPressed)

const char* insideHandler = nullptr;  // the handler being called, if any

// WebView2 calls handlers on the window's thread and does not support a message loop run
// inside one. The probe posted first is dispatched before the handler returns only if
// such a loop runs.
template <typename Call>
void callHandler(const char* name, Call call) {
  PostMessageW(theEnvironment->messages, kNestedLoopProbe, 0, 0);
  const char* outer = insideHandler;
  insideHandler = name;
  call();
  insideHandler = outer;
}

// Invoke's own parameter types: a stand-in answers for several versions of one interface.
template <typename Invoke>
struct InvokeOf;
template <typename Handler, typename Sender, typename Args>
struct InvokeOf<HRESULT(STDMETHODCALLTYPE*)(Handler*, Sender*, Args*)> {
  using SenderType = Sender;
  using ArgsType = Args;
};

// Calls the live handler of `event`, if any, with `sender` and `args`; returns whether
// there was one.
template <typename Handler, typename Sender, typename Args>
bool raise(const char* event, Sender* sender, Args* args) {
  auto* handler = handlerOf<Handler>(event);
  if (handler == nullptr) return false;
  using Types = InvokeOf<decltype(handler->lpVtbl->Invoke)>;
  callHandler(event, [&] {
    handler->lpVtbl->Invoke(handler, reinterpret_cast<typename Types::SenderType*>(sender),
                            reinterpret_cast<typename Types::ArgsType*>(args));
  });
  return true;
}

// --- Methods -----------------------------------------------------------------------------

// Settings: each switch the layer sets is printed, and kept for what the pretend runtime
// does (every one is on until set, as in the real runtime, password saving excepted).
#define ORVALUNE_PRINT_SETTING(name)                                          \
  BOOL setting##name = TRUE;                                                  \
  HRESULT STDMETHODCALLTYPE put_##name(ICoreWebView2Settings8*, BOOL value) { \
    say("setting " #name " %d", value);                                       \
    setting##name = value;                                                    \
    return S_OK;                                                              \
  }
ORVALUNE_PRINT_SETTING(IsScriptEnabled)
ORVALUNE_PRINT_SETTING(IsWebMessageEnabled)
ORVALUNE_PRINT_SETTING(AreDefaultScriptDialogsEnabled)
ORVALUNE_PRINT_SETTING(IsStatusBarEnabled)
ORVALUNE_PRINT_SETTING(AreDevToolsEnabled)
ORVALUNE_PRINT_SETTING(AreDefaultContextMenusEnabled)
ORVALUNE_PRINT_SETTING(AreHostObjectsAllowed)
ORVALUNE_PRINT_SETTING(IsZoomControlEnabled)
ORVALUNE_PRINT_SETTING(IsBuiltInErrorPageEnabled)
ORVALUNE_PRINT_SETTING(AreBrowserAcceleratorKeysEnabled)
ORVALUNE_PRINT_SETTING(IsGeneralAutofillEnabled)
ORVALUNE_PRINT_SETTING(IsPasswordAutosaveEnabled)
ORVALUNE_PRINT_SETTING(IsPinchZoomEnabled)
ORVALUNE_PRINT_SETTING(IsSwipeNavigationEnabled)
ORVALUNE_PRINT_SETTING(IsReputationCheckingRequired)
#undef ORVALUNE_PRINT_SETTING

// The methods that only read or set one field of the stand-in behind `self`, for any slot
// whose object and value types fit: readField<&NavigationArgs::user> is get_IsUserInitiated.
template <typename Member>
struct FieldOf;
template <typename Owner, typename Value>
struct FieldOf<Value Owner::*> {
  using Object = Owner;
};
template <auto field, typename Self, typename Value>
HRESULT STDMETHODCALLTYPE readField(Self* self, Value* value) {
  using Object = typename FieldOf<decltype(field)>::Object;
  *value = reinterpret_cast<Object*>(self)->*field;
  return S_OK;
}
template <auto field, typename Self, typename Value>
HRESULT STDMETHODCALLTYPE writeField(Self* self, Value value) {
  using Object = typename FieldOf<decltype(field)>::Object;
  reinterpret_cast<Object*>(self)->*field = value;
  return S_OK;
}
// The same for a text, which the layer frees with CoTaskMemFree, and for a stand-in held
// in a field, handed out with a reference for the caller.
template <auto field, typename Self>
HRESULT STDMETHODCALLTYPE readText(Self* self, LPWSTR* text) {
  using Object = typename FieldOf<decltype(field)>::Object;
  return handText(reinterpret_cast<Object*>(self)->*field, text);
}
template <auto field, typename Self, typename Out>
HRESULT STDMETHODCALLTYPE handOutField(Self* self, Out** out) {
  using Object = typename FieldOf<decltype(field)>::Object;
  auto* held = reinterpret_cast<Object*>(self)->*field;
  InterlockedIncrement(&held->base.references);
  *out = reinterpret_cast<Out*>(held);
  return S_OK;
}

// The response factory and the request's answer. The content is read at once and not
// kept, so the stand-in holds no reference on it.
HRESULT STDMETHODCALLTYPE createResponse(ICoreWebView2Environment*, IStream* content, int status,
                                         LPCWSTR reason, LPCWSTR headers,
                                         ICoreWebView2WebResourceResponse** out) {
  static auto table = stubbed<Response>();
  auto* response = make<Response>(table, {&IID_ICoreWebView2WebResourceResponse});
  response->status = status;
  response->reason = utf8(reason);
  response->headers = utf8(headers);
  if (content != nullptr) {
    char chunk[65536];
    ULONG read = 0;
    LARGE_INTEGER start{};
    content->lpVtbl->Seek(content, start, STREAM_SEEK_SET, nullptr);
    while (SUCCEEDED(content->lpVtbl->Read(content, chunk, sizeof chunk, &read)) && read > 0) {
      response->body.append(chunk, read);
    }
  }
  return handOut(response, out);
}

HRESULT STDMETHODCALLTYPE getDeferral(ICoreWebView2WebResourceRequestedEventArgs* self,
                                      ICoreWebView2Deferral** deferral) {
  reinterpret_cast<EventArgs*>(self)->deferral->taken = true;
  return handOut(reinterpret_cast<EventArgs*>(self)->deferral, deferral);
}

HRESULT STDMETHODCALLTYPE putResponse(ICoreWebView2WebResourceRequestedEventArgs* self,
                                      ICoreWebView2WebResourceResponse* response) {
  reinterpret_cast<EventArgs*>(self)->deferral->response = reinterpret_cast<Response*>(response);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE complete(ICoreWebView2Deferral* self) {
  auto* deferral = reinterpret_cast<Deferral*>(self);
  deferral->completed = true;
  const Response* response = deferral->response;
  if (response == nullptr) {
    say("completed without a response");
    return S_OK;
  }
  std::string headers = response->headers;
  for (std::size_t at = 0; (at = headers.find("\r\n", at)) != std::string::npos;) {
    headers.replace(at, 2, " | ");
  }
  say("response %d %s | %s%zu bytes, completed on the window's thread: %s", response->status,
      response->reason.c_str(), headers.c_str(), response->body.size(),
      GetCurrentThreadId() == deferral->windowThread ? "yes" : "no");
  return S_OK;
}

// The events' arguments. What the runtime refuses (a state it does not know, an entry
// beyond the menu's end) is refused here too and printed as a failure.
HRESULT STDMETHODCALLTYPE permissionState(ICoreWebView2PermissionRequestedEventArgs* self,
                                          COREWEBVIEW2_PERMISSION_STATE state) {
  if (state < COREWEBVIEW2_PERMISSION_STATE_DEFAULT || state > COREWEBVIEW2_PERMISSION_STATE_DENY) {
    say("failure: a permission state the runtime does not know: %d", static_cast<int>(state));
    return E_INVALIDARG;
  }
  reinterpret_cast<PermissionArgs*>(self)->state = state;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE menuCount(ICoreWebView2ContextMenuItemCollection* self, UINT32* count) {
  *count = static_cast<UINT32>(reinterpret_cast<MenuItems*>(self)->items.size());
  return S_OK;
}
HRESULT STDMETHODCALLTYPE menuItemAt(ICoreWebView2ContextMenuItemCollection* self, UINT32 index,
                                     ICoreWebView2ContextMenuItem** item) {
  auto& items = reinterpret_cast<MenuItems*>(self)->items;
  if (index >= items.size()) {
    say("failure: menu entry %u asked for, of %zu", index, items.size());
    return E_INVALIDARG;
  }
  return handOut(items[index], item);
}
HRESULT STDMETHODCALLTYPE removeMenuItem(ICoreWebView2ContextMenuItemCollection* self,
                                         UINT32 index) {
  auto& items = reinterpret_cast<MenuItems*>(self)->items;
  if (index >= items.size()) {
    say("failure: menu entry %u removed, of %zu", index, items.size());
    return E_INVALIDARG;
  }
  items.erase(items.begin() + index);
  return S_OK;
}

// A web message's arguments, with the runtime's rule for each way of reading it.
HRESULT STDMETHODCALLTYPE messageString(ICoreWebView2WebMessageReceivedEventArgs* self,
                                        LPWSTR* text) {
  const auto* args = reinterpret_cast<MessageArgs*>(self);
  if (!args->isString) {
    if (text != nullptr) *text = nullptr;
    return E_INVALIDARG;
  }
  return handText(args->text, text);
}

// What the program posts to the page, in order; a case that calls waits for the next one.
std::vector<std::string> posts;

HRESULT STDMETHODCALLTYPE postJson(ICoreWebView2_22*, LPCWSTR json) {
  if (json == nullptr) return E_POINTER;
  if (settingIsWebMessageEnabled == FALSE) say("failure: a message posted with web messages off");
  say("posted %s", utf8(json).c_str());
  posts.push_back(utf8(json));
  return S_OK;
}
HRESULT STDMETHODCALLTYPE postString(ICoreWebView2_22*, LPCWSTR text) {
  say("posted as a string %s", utf8(text).c_str());
  posts.push_back(utf8(text));
  return S_OK;
}

// The older registration covers the page's own requests, not its workers'.
HRESULT STDMETHODCALLTYPE addFilter(ICoreWebView2_22* self, LPCWSTR uri,
                                    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  say("filter %s context %d", utf8(uri).c_str(), static_cast<int>(context));
  reinterpret_cast<WebView*>(self)->filters.push_back(
      {uri, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT});
  return S_OK;
}

HRESULT STDMETHODCALLTYPE
addFilterWithSources(ICoreWebView2_22* self, LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                     COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS sources) {
  say("filter %s context %d source kinds 0x%x", utf8(uri).c_str(), static_cast<int>(context),
      static_cast<unsigned>(sources));
  reinterpret_cast<WebView*>(self)->filters.push_back({uri, sources});
  return S_OK;
}

HRESULT STDMETHODCALLTYPE navigate(ICoreWebView2_22* self, LPCWSTR uri) {
  say("navigate %s", utf8(uri).c_str());
  reinterpret_cast<WebView*>(self)->firstAddress = uri;
  PostMessageW(theEnvironment->messages, kRequestFirstDocument, 0, 0);
  return S_OK;
}

// The controller.
HRESULT STDMETHODCALLTYPE putBounds(ICoreWebView2Controller2*, RECT bounds) {
  say("bounds %ld %ld %ld %ld", bounds.left, bounds.top, bounds.right, bounds.bottom);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE putVisible(ICoreWebView2Controller2*, BOOL visible) {
  say("visible %d", visible);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE moveFocus(ICoreWebView2Controller2*,
                                    COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
  say("focus moved into the page, reason %d", static_cast<int>(reason));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE parentMoved(ICoreWebView2Controller2*) { return S_OK; }

HRESULT STDMETHODCALLTYPE closeController(ICoreWebView2Controller2*) {
  say("closed");
  return S_OK;
}

HRESULT STDMETHODCALLTYPE putBackground(ICoreWebView2Controller2*, COREWEBVIEW2_COLOR colour) {
  say("background %u %u %u %u", colour.A, colour.R, colour.G, colour.B);
  return S_OK;
}

// The environment. The completion handler is held until it has been called.
HRESULT STDMETHODCALLTYPE
createController(ICoreWebView2Environment* self, HWND parent,
                 ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  wchar_t title[256] = L"";
  GetWindowTextW(parent, title, 256);
  say("controller in the window \"%s\"", utf8(title).c_str());
  auto* environment = reinterpret_cast<Environment*>(self);
  handler->lpVtbl->AddRef(handler);
  environment->controllerCreated = handler;
  PostMessageW(environment->messages, kCompleteController, 0, 0);
  return S_OK;
}

// The new document has begun to load: what the old one posted is no longer its page's.
void raiseContentLoading(WebView& webView) {
  static auto table = stubbed<ContentArgs>();
  auto* args = make<ContentArgs>(table, {&IID_ICoreWebView2ContentLoadingEventArgs});
  raise<ICoreWebView2ContentLoadingEventHandler>("ContentLoading", webView.as(), args->as());
}

// Raised as the runtime raises it before it loads a document; a navigation of the page
// that goes on replaces the page. Returns whether the layer cancelled it.
bool raiseNavigation(WebView& webView, const char* event, const std::wstring& address, BOOL user,
                     COREWEBVIEW2_NAVIGATION_KIND kind) {
  static auto table = [] {
    auto stubs = stubbed<NavigationArgs>();
    stubs.get_Uri = readText<&NavigationArgs::uri>;
    stubs.get_IsUserInitiated = readField<&NavigationArgs::user>;
    stubs.get_NavigationKind = readField<&NavigationArgs::kind>;
    stubs.put_Cancel = writeField<&NavigationArgs::cancel>;
    return stubs;
  }();
  auto* args = make<NavigationArgs>(table, {&IID_ICoreWebView2NavigationStartingEventArgs,
                                            ifNew(IID_ICoreWebView2NavigationStartingEventArgs2),
                                            ifNew(IID_ICoreWebView2NavigationStartingEventArgs3)});
  args->uri = address;
  args->user = user;
  args->kind = kind;
  raise<ICoreWebView2NavigationStartingEventHandler>(event, webView.as(), args->as());
  const bool cancelled = args->cancel != FALSE;
  if (!cancelled && std::string(event) == "NavigationStarting") {
    webView.address = address;
    ++webView.document;
    raiseContentLoading(webView);
  }
  return cancelled;
}

// The runtime's WebResourceRequested for one request: its arguments, with a deferral the
// layer may take, handed to the handler when one is registered.
EventArgs* raiseRequest(WebView& webView, const std::wstring& address) {
  static auto argsTable = [] {
    auto table = stubbed<EventArgs>();
    table.get_Request = handOutField<&EventArgs::request>;
    table.GetDeferral = getDeferral;
    table.put_Response = putResponse;
    return table;
  }();
  static auto requestTable = [] {
    auto table = stubbed<Request>();
    table.get_Uri = readText<&Request::uri>;
    return table;
  }();
  static auto deferralTable = [] {
    auto table = stubbed<Deferral>();
    table.Complete = complete;
    return table;
  }();
  auto* request = make<Request>(requestTable, {&IID_ICoreWebView2WebResourceRequest});
  request->uri = address;
  auto* deferral = make<Deferral>(deferralTable, {&IID_ICoreWebView2Deferral});
  deferral->windowThread = GetCurrentThreadId();
  auto* args = make<EventArgs>(argsTable, {&IID_ICoreWebView2WebResourceRequestedEventArgs});
  args->request = request;
  args->deferral = deferral;
  raise<ICoreWebView2WebResourceRequestedEventHandler>("WebResourceRequested", webView.as(),
                                                       args->as());
  return args;
}

void requestFirstDocument(const Environment& environment) {
  WebView& webView = *environment.controller->webView;
  if (raiseNavigation(webView, "NavigationStarting", webView.firstAddress, FALSE,
                      COREWEBVIEW2_NAVIGATION_KIND_NEW_DOCUMENT)) {
    say("the navigation to the first document was cancelled");
    return;
  }
  if (handlerOf<IUnknown>("WebResourceRequested") == nullptr) {
    say("no WebResourceRequested handler for %s", utf8(webView.firstAddress.c_str()).c_str());
    return;
  }
  raiseRequest(webView, webView.firstAddress);
}

// A filter's address pattern, in which "*" stands for any run of characters.
bool matches(const wchar_t* pattern, const wchar_t* address) {
  if (*pattern == L'\0') return *address == L'\0';
  if (*pattern == L'*') {
    return matches(pattern + 1, address) || (*address != L'\0' && matches(pattern, address + 1));
  }
  return *pattern == *address && matches(pattern + 1, address + 1);
}

// A request of the page or of one of its workers: raised when a filter covers it, and
// answered with what the layer sets, at once or through the deferral it takes, which the
// stand-in waits for on this thread's queue as the runtime would.
std::string request(WebView& webView, const std::string& source, const std::wstring& address) {
  const auto kind =
      source == "document"         ? COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT
      : source == "shared-worker"  ? COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SHARED_WORKER
      : source == "service-worker" ? COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SERVICE_WORKER
                                   : COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_NONE;
  if (kind == COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_NONE) {
    return "failure: a source the stand-in does not know";
  }
  const bool covered =
      std::any_of(webView.filters.begin(), webView.filters.end(), [&](const Filter& filter) {
        return (filter.sources & kind) != 0 && matches(filter.uri.c_str(), address.c_str());
      });
  if (!covered || handlerOf<IUnknown>("WebResourceRequested") == nullptr) {
    return "goes to the network";
  }
  const EventArgs* args = raiseRequest(webView, address);
  const Deferral& deferral = *args->deferral;
  // Generous for a busy machine: the wait ends with the answer.
  const ULONGLONG deadline = GetTickCount64() + 120000;
  while (deferral.taken && !deferral.completed && GetTickCount64() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  if (deferral.taken && !deferral.completed) return "never answered";
  if (deferral.response == nullptr) return "goes to the network";
  const Response& response = *deferral.response;
  return std::to_string(response.status) + " " + response.reason +
         (response.body.empty() ? ", empty" : "") + (deferral.taken ? "" : ", at once");
}

std::string wentOn(bool cancelled) { return cancelled ? "cancelled" : "went on"; }

void raiseProcessFailed(WebView& webView, COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  static auto table = [] {
    auto stubs = stubbed<FailedArgs>();
    stubs.get_ProcessFailedKind = readField<&FailedArgs::kind>;
    return stubs;
  }();
  auto* args = make<FailedArgs>(table, {&IID_ICoreWebView2ProcessFailedEventArgs});
  args->kind = kind;
  raise<ICoreWebView2ProcessFailedEventHandler>("ProcessFailed", webView.as(), args->as());
}

std::string failProcess(WebView& webView, const std::string& name) {
  constexpr std::pair<const char*, COREWEBVIEW2_PROCESS_FAILED_KIND> kKinds[] = {
      {"browser-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED},
      {"render-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED},
      {"render-unresponsive", COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE},
      {"frame-render-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED},
      {"utility-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_UTILITY_PROCESS_EXITED},
      {"sandbox-helper-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_SANDBOX_HELPER_PROCESS_EXITED},
      {"gpu-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED},
      {"ppapi-plugin-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_PPAPI_PLUGIN_PROCESS_EXITED},
      {"ppapi-broker-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_PPAPI_BROKER_PROCESS_EXITED},
      {"unknown-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_UNKNOWN_PROCESS_EXITED},
  };
  const auto* known = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [&](const auto& kind) { return name == kind.first; });
  if (known == std::end(kKinds)) return "failure: a process kind the stand-in does not know";
  raiseProcessFailed(webView, known->second);
  return "raised";
}

std::string raiseNewWindow(WebView& webView, const std::wstring& address, BOOL user) {
  static auto table = [] {
    auto stubs = stubbed<NewWindowArgs>();
    stubs.get_Uri = readText<&NewWindowArgs::uri>;
    stubs.get_IsUserInitiated = readField<&NewWindowArgs::user>;
    stubs.put_Handled = writeField<&NewWindowArgs::handled>;
    return stubs;
  }();
  auto* args = make<NewWindowArgs>(table, {&IID_ICoreWebView2NewWindowRequestedEventArgs});
  args->uri = address;
  args->user = user;
  raise<ICoreWebView2NewWindowRequestedEventHandler>("NewWindowRequested", webView.as(),
                                                     args->as());
  return args->handled != FALSE ? "handled" : "a second window opens";
}

std::string raisePermission(WebView& webView, const std::string& name) {
  constexpr std::pair<const char*, COREWEBVIEW2_PERMISSION_KIND> kKinds[] = {
      {"unknown", COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION},
      {"microphone", COREWEBVIEW2_PERMISSION_KIND_MICROPHONE},
      {"camera", COREWEBVIEW2_PERMISSION_KIND_CAMERA},
      {"geolocation", COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION},
      {"notifications", COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS},
      {"other-sensors", COREWEBVIEW2_PERMISSION_KIND_OTHER_SENSORS},
      {"clipboard-read", COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ},
      {"multiple-downloads", COREWEBVIEW2_PERMISSION_KIND_MULTIPLE_AUTOMATIC_DOWNLOADS},
      {"file-read-write", COREWEBVIEW2_PERMISSION_KIND_FILE_READ_WRITE},
      {"autoplay", COREWEBVIEW2_PERMISSION_KIND_AUTOPLAY},
      {"local-fonts", COREWEBVIEW2_PERMISSION_KIND_LOCAL_FONTS},
      {"midi-sysex", COREWEBVIEW2_PERMISSION_KIND_MIDI_SYSTEM_EXCLUSIVE_MESSAGES},
      {"window-management", COREWEBVIEW2_PERMISSION_KIND_WINDOW_MANAGEMENT},
      {"persistent-storage", COREWEBVIEW2_PERMISSION_KIND_PERSISTENT_STORAGE},
  };
  const auto* known = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [&](const auto& kind) { return name == kind.first; });
  if (known == std::end(kKinds)) return "failure: a permission the stand-in does not know";
  static auto table = [] {
    auto stubs = stubbed<PermissionArgs>();
    stubs.get_PermissionKind = readField<&PermissionArgs::kind>;
    stubs.put_State = permissionState;
    return stubs;
  }();
  auto* args = make<PermissionArgs>(table, {&IID_ICoreWebView2PermissionRequestedEventArgs});
  args->kind = known->second;
  raise<ICoreWebView2PermissionRequestedEventHandler>("PermissionRequested", webView.as(),
                                                      args->as());
  switch (args->state) {
    case COREWEBVIEW2_PERMISSION_STATE_DENY:
      return "denied";
    case COREWEBVIEW2_PERMISSION_STATE_ALLOW:
      return "allowed";
    default:
      return "the runtime prompts";
  }
}

// The entries, by name, "-" for a line between them; what shows is answered the same way.
std::string raiseMenu(WebView& webView, const std::string& entries) {
  static auto argsTable = [] {
    auto stubs = stubbed<MenuArgs>();
    stubs.get_MenuItems = handOutField<&MenuArgs::items>;
    stubs.put_Handled = writeField<&MenuArgs::handled>;
    return stubs;
  }();
  static auto itemsTable = [] {
    auto stubs = stubbed<MenuItems>();
    stubs.get_Count = menuCount;
    stubs.GetValueAtIndex = menuItemAt;
    stubs.RemoveValueAtIndex = removeMenuItem;
    return stubs;
  }();
  static auto itemTable = [] {
    auto stubs = stubbed<MenuItem>();
    stubs.get_Name = readText<&MenuItem::name>;
    stubs.get_Kind = readField<&MenuItem::kind>;
    return stubs;
  }();
  auto* items = make<MenuItems>(itemsTable, {&IID_ICoreWebView2ContextMenuItemCollection});
  std::istringstream names(entries);
  for (std::string name; std::getline(names, name, ',');) {
    auto* item = make<MenuItem>(itemTable, {&IID_ICoreWebView2ContextMenuItem});
    item->kind = name == "-" ? COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR
                             : COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_COMMAND;
    item->name = name == "-" ? L"separator" : wide(name);
    items->items.push_back(item);
  }
  auto* args = make<MenuArgs>(argsTable, {&IID_ICoreWebView2ContextMenuRequestedEventArgs});
  args->items = items;
  if (!raise<ICoreWebView2ContextMenuRequestedEventHandler>("ContextMenuRequested", webView.as(),
                                                            args->as()) &&
      settingAreDefaultContextMenusEnabled == FALSE) {
    return "no menu";
  }
  if (args->handled != FALSE) return "no menu";
  if (items->items.empty()) return "an empty menu";
  std::string shown = "menu ";
  for (const MenuItem* item : items->items) {
    shown += item->kind == COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR ? "-"
                                                                         : utf8(item->name.c_str());
    shown += ',';
  }
  shown.pop_back();
  return shown;
}

struct KeyPress {
  UINT key = 0;
  bool control = false, shift = false, alt = false;
};

// "Ctrl+Shift+R" and the like; a key of 0 for a name the stand-in does not know.
KeyPress parseKey(const std::string& name) {
  KeyPress press;
  std::string rest = name;
  for (std::size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();
       rest.erase(0, plus + 1)) {
    const std::string modifier = rest.substr(0, plus);
    if (modifier == "Ctrl") press.control = true;
    if (modifier == "Shift") press.shift = true;
    if (modifier == "Alt") press.alt = true;
  }
  constexpr std::pair<const char*, UINT> kNamed[] = {{"Left", VK_LEFT},
                                                     {"Right", VK_RIGHT},
                                                     {"Home", VK_HOME},
                                                     {"BrowserBack", VK_BROWSER_BACK},
                                                     {"BrowserRefresh", VK_BROWSER_REFRESH}};
  for (const auto& [named, key] : kNamed) {
    if (rest == named) press.key = key;
  }
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])) != 0) {
    press.key = static_cast<UINT>(std::toupper(static_cast<unsigned char>(rest[0])));
  } else if (rest.size() >= 2 && rest[0] == 'F' &&
             std::isdigit(static_cast<unsigned char>(rest[1]))) {
    const int number = std::atoi(rest.c_str() + 1);
    if (number >= 1 && number <= 12) press.key = VK_F1 + static_cast<UINT>(number) - 1;
  }
  return press;
}

// What the runtime raises as an accelerator key: one with Ctrl or Alt held, or one that
// types no character. The thread's keyboard state shows the modifiers meanwhile, as it
// does while the runtime raises the event.
bool raiseAcceleratorKey(const KeyPress& press) {
  const bool typesCharacter =
      (press.key >= 'A' && press.key <= 'Z') || (press.key >= '0' && press.key <= '9');
  if (!press.control && !press.alt && typesCharacter) return false;
  if (handlerOf<IUnknown>("AcceleratorKeyPressed") == nullptr) return false;
  static auto table = [] {
    auto stubs = stubbed<KeyArgs>();
    stubs.get_KeyEventKind = readField<&KeyArgs::kind>;
    stubs.get_VirtualKey = readField<&KeyArgs::key>;
    stubs.put_Handled = writeField<&KeyArgs::handled>;
    return stubs;
  }();
  auto* args = make<KeyArgs>(table, {&IID_ICoreWebView2AcceleratorKeyPressedEventArgs});
  args->kind = press.alt ? COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN
                         : COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN;
  args->key = press.key;
  BYTE before[256] = {};
  GetKeyboardState(before);
  BYTE held[256];
  std::copy(std::begin(before), std::end(before), held);
  const auto hold = [&](bool down, std::initializer_list<int> keys) {
    for (const int key : keys) held[key] = down ? 0x80 : 0;
  };
  hold(press.control, {VK_CONTROL, VK_LCONTROL});
  hold(press.shift, {VK_SHIFT, VK_LSHIFT});
  hold(press.alt, {VK_MENU, VK_LMENU});
  SetKeyboardState(held);
  raise<ICoreWebView2AcceleratorKeyPressedEventHandler>(
      "AcceleratorKeyPressed", theEnvironment->controller->as(), args->as());
  SetKeyboardState(before);
  return args->handled != FALSE;
}

// A key pressed in the page: what the layer did not mark handled reaches the browser,
// whose keys (while AreBrowserAcceleratorKeysEnabled is on, as Microsoft lists them) act
// on the page; every other key reaches the page.
std::string pressKey(WebView& webView, const std::string& name) {
  const KeyPress press = parseKey(name);
  if (press.key == 0) return "failure: a key the stand-in does not know";
  if (raiseAcceleratorKey(press)) return "nothing";
  const UINT key = press.key;
  const bool reload = key == VK_F5 || key == VK_BROWSER_REFRESH || (press.control && key == 'R');
  const bool back = key == VK_BROWSER_BACK || (press.alt && key == VK_LEFT);
  const bool forward = press.alt && key == VK_RIGHT;
  const char* other = press.control && key == 'P'                     ? "the print dialog opens"
                      : (press.control && key == 'F') || key == VK_F3 ? "the find bar opens"
                      : press.control && key == 'S'                   ? "the save dialog opens"
                      : press.control && key == 'U'                   ? "the page's source opens"
                                                                      : nullptr;
  if (!reload && !back && !forward && other == nullptr) return "reaches the page";
  if (settingAreBrowserAcceleratorKeysEnabled == FALSE) return "nothing";
  if (reload) {
    return "reload " + wentOn(raiseNavigation(webView, "NavigationStarting", webView.address, TRUE,
                                              COREWEBVIEW2_NAVIGATION_KIND_RELOAD));
  }
  if (back || forward) {
    return std::string(back ? "back " : "forward ") +
           wentOn(raiseNavigation(webView, "NavigationStarting", webView.address, TRUE,
                                  COREWEBVIEW2_NAVIGATION_KIND_BACK_OR_FORWARD));
  }
  return other;
}

// "call|send top|frame <source> string|json <message>": the page (or a frame of it) at
// <source> posts <message>, as a string or as the value that JSON text stands for. A
// frame's messages reach only handlers added to that frame (ICoreWebView2Frame, through
// FrameCreated), never the web view's. A call waits for what the program posts next, as
// a page awaits its answer; a send takes only what is posted while the messages already
// queued are handled. In <message>, "<x*N>" stands for N letters x: a message longer than a
// line of the cases' file.
std::string expandedMessage(std::string message) {
  const std::size_t at = message.find("<x*");
  const std::size_t end = at == std::string::npos ? at : message.find('>', at);
  if (end == std::string::npos) return message;
  const auto count = std::stoull(message.substr(at + 3, end - at - 3));
  return message.replace(at, end - at + 1, std::string(count, 'x'));
}

// The arguments of one web message from <source>: `message` as a string, or the value that
// JSON text stands for.
MessageArgs* newMessageArgs(const std::string& source, const std::string& message, bool isString) {
  static auto table = [] {
    auto stubs = stubbed<MessageArgs>();
    stubs.get_Source = readText<&MessageArgs::source>;
    stubs.get_WebMessageAsJson = readText<&MessageArgs::json>;
    stubs.TryGetWebMessageAsString = messageString;
    return stubs;
  }();
  auto* args = make<MessageArgs>(table, {&IID_ICoreWebView2WebMessageReceivedEventArgs});
  args->source = wide(source);
  args->isString = isString;
  if (isString) {
    args->text = wide(message);
    std::string quoted = "\"";
    for (const char c : message) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    args->json = wide(quoted + "\"");
  } else {
    args->json = wide(message);
  }
  return args;
}

std::string raiseMessage(WebView& webView, const std::string& line) {
  std::istringstream words(line);
  std::string verb, from, source, kind;
  words >> verb >> from >> source >> kind;
  std::string message;
  std::getline(words >> std::ws, message);
  message = expandedMessage(std::move(message));
  if ((from != "top" && from != "frame") || (kind != "string" && kind != "json")) {
    return "failure: a message the stand-in does not know";
  }
  // Without web messages the page has no chrome.webview.postMessage.
  if (settingIsWebMessageEnabled == FALSE) return "web messages are off";
  if (from == "frame") {
    return handlerOf<IUnknown>("FrameCreated") != nullptr ? "a frame's handler may hear it"
                                                          : "no handler hears it";
  }
  if (handlerOf<IUnknown>("WebMessageReceived") == nullptr) return "no handler hears it";
  auto* args = newMessageArgs(source, message, kind == "string");
  const std::size_t before = posts.size();
  raise<ICoreWebView2WebMessageReceivedEventHandler>("WebMessageReceived", webView.as(),
                                                     args->as());
  const ULONGLONG deadline = GetTickCount64() + (verb == "call" ? 10000 : 0);
  do {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, verb == "call" ? 50 : 0, QS_ALLINPUT);
    MSG pending;
    while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&pending);
  } while (posts.size() == before && GetTickCount64() < deadline);
  if (posts.size() == before) return verb == "call" ? "no answer in 10 s" : "nothing posted";
  std::string posted = "posted " + posts[before];
  for (std::size_t at = before + 1; at < posts.size(); ++at) posted += " | " + posts[at];
  return posted;
}

// `text` with every number `number` that stands alone (no digit beside it) put as "@n@".
std::string withNumberMarked(std::string text, const std::string& number) {
  std::size_t at = 0;
  while ((at = text.find(number, at)) != std::string::npos) {
    const std::size_t end = at + number.size();
    const bool alone =
        (at == 0 || std::isdigit(static_cast<unsigned char>(text[at - 1])) == 0) &&
        (end == text.size() || std::isdigit(static_cast<unsigned char>(text[end])) == 0);
    if (alone) {
      text.replace(at, number.size(), "@n@");
      at += 3;
    } else {
      at = end;
    }
  }
  return text;
}

// "burst <count> <source> <message>": the top document at <source> posts <count> strings,
// <message> with "@n@" put as 1, 2, … <count>, all before the program's loop runs again, so
// that every one is in flight at once; then waits for their answers. Says how many were
// posted for how many ids, and each answer's form with its own number put back as "@n@":
// "posted 3 for 3 ids: 3 × {"id":@n@,…}".
std::string raiseBurst(WebView& webView, const std::string& line) {
  std::istringstream words(line);
  std::string verb, source, message;
  std::size_t count = 0;
  words >> verb >> count >> source;
  std::getline(words >> std::ws, message);
  if (settingIsWebMessageEnabled == FALSE || handlerOf<IUnknown>("WebMessageReceived") == nullptr) {
    return "no handler hears it";
  }
  const std::size_t before = posts.size();
  for (std::size_t n = 1; n <= count; ++n) {
    std::string text = message;
    for (std::size_t at; (at = text.find("@n@")) != std::string::npos;) {
      text.replace(at, 3, std::to_string(n));
    }
    auto* args = newMessageArgs(source, text, true);
    raise<ICoreWebView2WebMessageReceivedEventHandler>("WebMessageReceived", webView.as(),
                                                       args->as());
  }
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (posts.size() - before < count && GetTickCount64() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG pending;
    while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&pending);
  }
  std::set<std::string> ids;
  std::map<std::string, std::size_t> forms;
  for (std::size_t at = before; at < posts.size(); ++at) {
    const std::string& post = posts[at];
    const std::size_t id = post.find("\"id\":");
    std::string number;
    for (std::size_t i = id == std::string::npos ? post.size() : id + 5;
         i < post.size() && std::isdigit(static_cast<unsigned char>(post[i])) != 0; ++i) {
      number += post[i];
    }
    ids.insert(number);
    ++forms[number.empty() ? post : withNumberMarked(post, number)];
  }
  std::string said = "posted " + std::to_string(posts.size() - before) + " for " +
                     std::to_string(ids.size()) + " ids:";
  for (const auto& [form, times] : forms) {
    said += (said.back() == ':' ? " " : "; ") + std::to_string(times) + " × " + form;
  }
  return said;
}

std::string raiseCase(WebView& webView, const std::string& line) {
  if (line.rfind("call ", 0) == 0 || line.rfind("send ", 0) == 0) {
    return raiseMessage(webView, line);
  }
  if (line.rfind("burst ", 0) == 0) return raiseBurst(webView, line);
  std::istringstream words(line);
  std::string what, first, second, third;
  words >> what >> first >> second >> third;
  const BOOL user = first == "user" ? TRUE : FALSE;
  if (what == "navigation") {
    const auto kind = second == "reload"    ? COREWEBVIEW2_NAVIGATION_KIND_RELOAD
                      : second == "history" ? COREWEBVIEW2_NAVIGATION_KIND_BACK_OR_FORWARD
                                            : COREWEBVIEW2_NAVIGATION_KIND_NEW_DOCUMENT;
    return wentOn(raiseNavigation(webView, "NavigationStarting", wide(third), user, kind));
  }
  if (what == "frame") {
    return wentOn(raiseNavigation(webView, "FrameNavigationStarting", wide(second), user,
                                  COREWEBVIEW2_NAVIGATION_KIND_NEW_DOCUMENT));
  }
  if (what == "drop") return raiseNewWindow(webView, wide(first), TRUE);
  if (what == "request") return request(webView, first, wide(second));
  if (what == "process") return failProcess(webView, first);
  if (what == "new-window") return raiseNewWindow(webView, wide(second), user);
  if (what == "permission") return raisePermission(webView, first);
  if (what == "menu") return raiseMenu(webView, first);
  if (what == "key") return pressKey(webView, first);
  if (what == "mark") {
    webView.marked = webView.document;
    return "marked";
  }
  if (what == "page") {
    return webView.marked == webView.document ? "the marked page shows" : "the marked page is gone";
  }
  return "failure: a case the stand-in does not know";
}

void raiseListedCases(WebView& webView) {
  wchar_t path[MAX_PATH] = L"";
  const DWORD length = GetEnvironmentVariableW(L"FAKE_WEBVIEW2_EVENTS", path, MAX_PATH);
  FILE* cases = length > 0 && length < MAX_PATH ? _wfopen(path, L"r") : nullptr;
  if (cases == nullptr) {
    say("failure: no cases to raise in FAKE_WEBVIEW2_EVENTS");
    return;
  }
  char line[4096];
  while (std::fgets(line, sizeof line, cases) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) say("answer %s => %s", text.c_str(), raiseCase(webView, text).c_str());
  }
  std::fclose(cases);
  say("raised every case");
}

LRESULT CALLBACK receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Environment* environment = theEnvironment;
  switch (message) {
    case kCompleteEnvironment: {
      auto* handler = std::exchange(environment->environmentCreated, nullptr);
      callHandler("environment's completion", [&] {
        if (runtimeMissing()) {
          handler->lpVtbl->Invoke(handler, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), nullptr);
        } else if (runtimeIs(L"refuses-environment")) {
          handler->lpVtbl->Invoke(handler, E_ACCESSDENIED, nullptr);
        } else {
          handler->lpVtbl->Invoke(handler, S_OK, environment->as());
        }
      });
      handler->lpVtbl->Release(handler);
      return 0;
    }
    case kCompleteController: {
      auto* handler = std::exchange(environment->controllerCreated, nullptr);
      callHandler("controller's completion", [&] {
        if (runtimeIs(L"refuses-controller")) {
          handler->lpVtbl->Invoke(handler, HRESULT_FROM_WIN32(ERROR_INVALID_STATE), nullptr);
          return;
        }
        handler->lpVtbl->Invoke(
            handler, S_OK,
            reinterpret_cast<ICoreWebView2Controller*>(environment->controller->as()));
      });
      handler->lpVtbl->Release(handler);
      return 0;
    }
    case kRequestFirstDocument:
      requestFirstDocument(*environment);
      return 0;
    case kFailBrowserProcess:
      say("failing the browser process");
      raiseProcessFailed(*environment->controller->webView,
                         COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
      return 0;
    case kRaiseEvents:
      raiseListedCases(*environment->controller->webView);
      return 0;
    case kNestedLoopProbe:
      if (insideHandler != nullptr) {
        say("a message loop ran inside the %s handler", insideHandler);
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

Environment* newEnvironment() {
  static auto environmentTable = [] {
    auto table = stubbed<Environment>();
    table.CreateCoreWebView2Controller = createController;
    table.CreateWebResourceResponse = createResponse;
    return table;
  }();
  static auto controllerTable = [] {
    auto table = stubbed<Controller>();
    table.get_CoreWebView2 = handOutField<&Controller::webView>;
    table.put_Bounds = putBounds;
    table.put_IsVisible = putVisible;
    table.MoveFocus = moveFocus;
    table.NotifyParentWindowPositionChanged = parentMoved;
    table.Close = closeController;
    table.put_DefaultBackgroundColor = putBackground;
    ORVALUNE_FAKE_EVENT_SLOTS(table, AcceleratorKeyPressed);
    return table;
  }();
  static auto webViewTable = [] {
    auto table = stubbed<WebView>();
    table.get_Settings = handOutField<&WebView::settings>;
    table.AddWebResourceRequestedFilter = addFilter;
    table.AddWebResourceRequestedFilterWithRequestSourceKinds = addFilterWithSources;
    ORVALUNE_FAKE_EVENT_SLOTS(table, WebResourceRequested);
    ORVALUNE_FAKE_EVENT_SLOTS(table, ProcessFailed);
    ORVALUNE_FAKE_EVENT_SLOTS(table, NewWindowRequested);
    ORVALUNE_FAKE_EVENT_SLOTS(table, NavigationStarting);
    ORVALUNE_FAKE_EVENT_SLOTS(table, FrameNavigationStarting);
    ORVALUNE_FAKE_EVENT_SLOTS(table, PermissionRequested);
    ORVALUNE_FAKE_EVENT_SLOTS(table, ContextMenuRequested);
    ORVALUNE_FAKE_EVENT_SLOTS(table, WebMessageReceived);
    ORVALUNE_FAKE_EVENT_SLOTS(table, ContentLoading);
    ORVALUNE_FAKE_EVENT_SLOTS(table, FrameCreated);
    table.PostWebMessageAsJson = postJson;
    table.PostWebMessageAsString = postString;
    table.Navigate = navigate;
    return table;
  }();
  static auto settingsTable = [] {
    auto table = stubbed<Settings>();
    table.put_IsScriptEnabled = put_IsScriptEnabled;
    table.put_IsWebMessageEnabled = put_IsWebMessageEnabled;
    table.put_AreDefaultScriptDialogsEnabled = put_AreDefaultScriptDialogsEnabled;
    table.put_IsStatusBarEnabled = put_IsStatusBarEnabled;
    table.put_AreDevToolsEnabled = put_AreDevToolsEnabled;
    table.put_AreDefaultContextMenusEnabled = put_AreDefaultContextMenusEnabled;
    table.put_AreHostObjectsAllowed = put_AreHostObjectsAllowed;
    table.put_IsZoomControlEnabled = put_IsZoomControlEnabled;
    table.put_IsBuiltInErrorPageEnabled = put_IsBuiltInErrorPageEnabled;
    table.put_AreBrowserAcceleratorKeysEnabled = put_AreBrowserAcceleratorKeysEnabled;
    table.put_IsGeneralAutofillEnabled = put_IsGeneralAutofillEnabled;
    table.put_IsPasswordAutosaveEnabled = put_IsPasswordAutosaveEnabled;
    table.put_IsPinchZoomEnabled = put_IsPinchZoomEnabled;
    table.put_IsSwipeNavigationEnabled = put_IsSwipeNavigationEnabled;
    table.put_IsReputationCheckingRequired = put_IsReputationCheckingRequired;
    return table;
  }();
  // The runtime answers for every version of an object it knows, and an older one for none
  // of those it does not.
  auto* settings = make<Settings>(
      settingsTable, {&IID_ICoreWebView2Settings, ifNew(IID_ICoreWebView2Settings2),
                      ifNew(IID_ICoreWebView2Settings3), ifNew(IID_ICoreWebView2Settings4),
                      ifNew(IID_ICoreWebView2Settings5), ifNew(IID_ICoreWebView2Settings6),
                      ifNew(IID_ICoreWebView2Settings7), ifNew(IID_ICoreWebView2Settings8)});
  auto* webView =
      make<WebView>(webViewTable, {&IID_ICoreWebView2, ifNew(IID_ICoreWebView2_4),
                                   ifNew(IID_ICoreWebView2_11), ifNew(IID_ICoreWebView2_22)});
  webView->settings = settings;
  auto* controller = make<Controller>(
      controllerTable, {&IID_ICoreWebView2Controller, &IID_ICoreWebView2Controller2});
  controller->webView = webView;
  auto* environment = make<Environment>(environmentTable, {&IID_ICoreWebView2Environment});
  environment->controller = controller;

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = receive;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClass;
  RegisterClassExW(&windowClass);
  environment->messages = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          windowClass.hInstance, nullptr);
  return environment;
}

// What the layer left behind when the process ends.
void reportAtExit() {
  bool balanced = true;
  const LONG count = std::min<LONG>(madeCount, static_cast<LONG>(std::size(made)));
  for (LONG at = 0; at < count; ++at) {
    if (made[at]->references != 0) {
      say("unbalanced %s: %ld references left", kKinds[made[at]->kind], made[at]->references);
      balanced = false;
    }
  }
  for (int at = 0; at < registrationCount; ++at) {
    if (registrations[at].handler != nullptr) {
      say("never removed: the %s handler", registrations[at].event);
      balanced = false;
    }
  }
  if (balanced) say("at exit: every reference returned and every handler removed");
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browserExecutableFolder, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  say("environment browser folder %s, data folder %s, options %s",
      utf8(browserExecutableFolder).c_str(), utf8(userDataFolder).c_str(),
      options != nullptr ? "given" : "(null)");
  if (theEnvironment == nullptr) theEnvironment = newEnvironment();
  handler->lpVtbl->AddRef(handler);
  theEnvironment->environmentCreated = handler;
  PostMessageW(theEnvironment->messages, kCompleteEnvironment, 0, 0);
  return S_OK;
}

// A process that ends (rather than unloading the stand-in) gets the report.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* ending) {
  if (reason == DLL_PROCESS_DETACH && ending != nullptr) reportAtExit();
  return TRUE;
}
