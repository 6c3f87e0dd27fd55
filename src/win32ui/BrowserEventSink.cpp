#include "win32ui/BrowserEventSink.h"

#include <exdisp.h>
#include <exdispid.h>

namespace dezor::win32ui {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

// The URL argument of NavigateComplete2: a VARIANT* by reference holding a
// BSTR. Arguments arrive in reverse order, so it is the last one.
Text UrlArgument(const DISPPARAMS& params) {
  if (params.cArgs < 2 || params.rgvarg == nullptr) return {};
  const VARIANT& argument = params.rgvarg[0];
  const VARIANT* url = &argument;
  if (V_VT(&argument) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(&argument) != nullptr) {
    url = V_VARIANTREF(&argument);
  }
  if (V_VT(url) != VT_BSTR || V_BSTR(url) == nullptr) return {};
  const BSTR text = V_BSTR(url);
  return Text(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
}

}  // namespace

STDMETHODIMP BrowserEventSink::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) BrowserEventSink::AddRef() { return ++references_; }

STDMETHODIMP_(ULONG) BrowserEventSink::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP BrowserEventSink::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP BrowserEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP BrowserEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

STDMETHODIMP BrowserEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                      EXCEPINFO*, UINT*) {
  if (id != DISPID_NAVIGATECOMPLETE2 || params == nullptr || !onNavigated_) return S_OK;
  // The handler may close the browser, which detaches and releases this sink:
  // keep both the sink and the handler alive until it returns.
  AddRef();
  const NavigatedHandler handler = onNavigated_;
  handler(UrlArgument(*params));
  Release();
  return S_OK;
}

}  // namespace dezor::win32ui
