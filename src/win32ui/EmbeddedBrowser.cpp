/*
 * Hosts the WebBrowser control in a window. Create builds the object and Embed takes it through
 * OLE start-up, engine check, control creation, site, activation and events, in that order. Close
 * undoes this and copes with any stage reached, so a failed Create needs no clean-up of its own.
 * The interface pointers and the OLE count belong to the thread that called Create.
 */
#include "win32ui/EmbeddedBrowser.h"

#include <ocidl.h>
#include <oleauto.h>

#include <string>

namespace dezor::win32ui {

namespace {

// Navigate copies the address unit by unit into a wide string, which keeps the text intact only
// while both character types have the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

// The MSHTML document class: the engine that renders the control's pages.
constexpr CLSID kHtmlDocumentClass = {
    0x25336920, 0x03f9, 0x11cf, {0x8f, 0xd0, 0x00, 0xaa, 0x00, 0x68, 0x6f, 0x13}};

// Creates an engine object as a trial and releases it on return; OLE must be initialised by then.
bool HtmlEngineAvailable() {
  Microsoft::WRL::ComPtr<IUnknown> document;
  return SUCCEEDED(CoCreateInstance(kHtmlDocumentClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                    reinterpret_cast<void**>(document.GetAddressOf())));
}

}  // namespace

std::unique_ptr<EmbeddedBrowser> EmbeddedBrowser::Create(HWND container,
                                                         NavigatedHandler onNavigated) {
  std::unique_ptr<EmbeddedBrowser> browser(new EmbeddedBrowser(container));
  // On failure the destructor runs Close, which releases whatever Embed had already set up.
  if (!browser->Embed(std::move(onNavigated))) return nullptr;
  return browser;
}

EmbeddedBrowser::~EmbeddedBrowser() { Close(); }

bool EmbeddedBrowser::Embed(NavigatedHandler onNavigated) {
  // OLE embedding needs a single-threaded apartment; the calls are counted,
  // so this pairs with the OleUninitialize in Close() whoever initialised first.
  const HRESULT ole = OleInitialize(nullptr);
  // S_FALSE, meaning OLE was already initialised on this thread, passes as success and still needs
  // its own OleUninitialize.
  if (FAILED(ole)) return false;
  oleInitialized_ = true;
  if (!HtmlEngineAvailable()) return false;

  if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              reinterpret_cast<void**>(object_.GetAddressOf())))) {
    return false;
  }
  site_.Attach(new BrowserSite(container_));
  // The site has to be known before activation, when the control asks it for its window and
  // position.
  if (FAILED(object_->SetClientSite(static_cast<IOleClientSite*>(site_.Get())))) return false;
  OleSetContainedObject(object_.Get(), TRUE);

  RECT area;
  GetClientRect(container_, &area);
  if (FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr,
                             static_cast<IOleClientSite*>(site_.Get()), 0, container_, &area))) {
    return false;
  }
  if (FAILED(object_.As(&browser_))) return false;
  // Script errors and other dialogs of the pages must not stop the client.
  browser_->put_Silent(VARIANT_TRUE);
  ConnectEvents(std::move(onNavigated));
  return true;
}

// Events are optional: if a step fails, the browser still works but reports no navigation. A zero
// cookie stands for "not connected" and makes Close skip Unadvise.
void EmbeddedBrowser::ConnectEvents(NavigatedHandler onNavigated) {
  Microsoft::WRL::ComPtr<IConnectionPointContainer> points;
  if (FAILED(browser_.As(&points))) return;
  if (FAILED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &eventPoint_))) return;
  sink_.Attach(new BrowserEventSink(std::move(onNavigated)));
  if (FAILED(eventPoint_->Advise(sink_.Get(), &eventCookie_))) {
    eventCookie_ = 0;
    eventPoint_.Reset();
  }
}

bool EmbeddedBrowser::Navigate(TextView url) {
  if (!browser_) return false;
  const std::wstring address(url.begin(), url.end());
  // A BSTR carries its length in front of the text, so a plain wide pointer will not do. The
  // caller keeps ownership and frees it after the call.
  const BSTR target = SysAllocStringLen(address.data(), static_cast<UINT>(address.size()));
  if (target == nullptr) return false;
  const HRESULT result = browser_->Navigate(target, nullptr, nullptr, nullptr, nullptr);
  SysFreeString(target);
  return SUCCEEDED(result);
}

void EmbeddedBrowser::FitToContainer() {
  Microsoft::WRL::ComPtr<IOleInPlaceObject> inPlace;
  if (!object_ || FAILED(object_.As(&inPlace))) return;
  RECT area;
  GetClientRect(container_, &area);
  inPlace->SetObjectRects(&area, &area);
}

// Events stop first, so none arrives during the teardown. The control is then deactivated, closed
// and parted from its site, and every interface pointer is released before OleUninitialize. A
// second call finds everything empty and does nothing.
void EmbeddedBrowser::Close() {
  if (eventPoint_ && eventCookie_ != 0) eventPoint_->Unadvise(eventCookie_);
  if (sink_) sink_->Detach();
  if (object_) {
    Microsoft::WRL::ComPtr<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(object_.As(&inPlace))) inPlace->InPlaceDeactivate();
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
  }
  eventPoint_.Reset();
  sink_.Reset();
  browser_.Reset();
  object_.Reset();
  site_.Reset();
  if (oleInitialized_) OleUninitialize();
  oleInitialized_ = false;
}

}  // namespace dezor::win32ui
