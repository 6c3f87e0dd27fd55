#pragma once
// Receives the WebBrowser control's DWebBrowserEvents2 through its connection
// point and reports each completed navigation (of the page or of one of its
// frames) with the address navigated to.
#include <windows.h>

#include <ole2.h>

#include <functional>

#include "core/base/Text.h"

namespace dezor::win32ui {

class BrowserEventSink final : public IDispatch {
 public:
  using NavigatedHandler = std::function<void(const Text& url)>;

  explicit BrowserEventSink(NavigatedHandler onNavigated) : onNavigated_(std::move(onNavigated)) {}
  BrowserEventSink(const BrowserEventSink&) = delete;
  BrowserEventSink& operator=(const BrowserEventSink&) = delete;

  // The control may still hold the sink after its owner is gone; from then on
  // events are dropped.
  void Detach() { onNavigated_ = nullptr; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                             DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

 private:
  ~BrowserEventSink() = default;  // released through Release()

  NavigatedHandler onNavigated_;
  ULONG references_ = 1;
};

}  // namespace dezor::win32ui
