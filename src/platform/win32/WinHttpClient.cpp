/*
 * Performs one blocking HTTP exchange per call: split the URL, open session, connection and
 * request, set limits and redirect policy, send, then read the body up to a cap. Each step that
 * fails ends the call with an outcome instead of an exception, and WinHTTP errors are sorted by
 * FromLastError(). The handles are locals, so any return closes them in reverse order: request,
 * connection, session. No state is kept between calls.
 */
#include "platform/win32/WinHttpClient.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/win32/Win32Handles.h"

namespace dezor::win32 {

namespace {

HttpResponse Outcome(HttpOutcome outcome, int status = 0) {
  HttpResponse response;
  response.outcome = outcome;
  response.status = status;
  return response;
}

// Reads the thread's last error, so it must run directly after the failed call; another Windows
// call in between could replace the code. In a return statement it is evaluated before the local
// handles are closed.
HttpResponse FromLastError() {
  switch (GetLastError()) {
    case ERROR_WINHTTP_TIMEOUT:
    case WSAETIMEDOUT:  // Wine reports a receive time-out with the socket's code
      return Outcome(HttpOutcome::Timeout);
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return Outcome(HttpOutcome::ConnectFailed);
    default:
      return Outcome(HttpOutcome::Failed);
  }
}

// The request's texts are ASCII (URL) or close to it (user agent, headers).
std::wstring Widen(const std::string& text) {
  // MultiByteToWideChar treats a length of zero as an error, so empty text is answered here.
  // Otherwise the first call measures and the second converts; as the size excludes a NUL, the
  // result has none counted either.
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

// Measures and converts like Widen(), but with the system's ANSI code page. A character of several
// bytes makes the text shorter than the input, so the length must come from the first call. Bytes
// that cannot be measured give an empty text.
Text DecodeAnsi(const std::string& bytes) {
  if (bytes.empty()) return Text();
  const int size = static_cast<int>(bytes.size());  // at most kMaxHttpBodyBytes
  const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return Text();
  Text text(static_cast<std::size_t>(length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()),
                      length);
  return text;
}

// The number flag makes WinHTTP parse the header into a DWORD. Check `found` before using the
// result, since a missing header is not the same as a value of zero.
DWORD QueryNumber(HINTERNET request, DWORD query, bool& found) {
  DWORD value = 0;
  DWORD size = sizeof value;
  found = WinHttpQueryHeaders(request, query | WINHTTP_QUERY_FLAG_NUMBER,
                              WINHTTP_HEADER_NAME_BY_INDEX, &value, &size,
                              WINHTTP_NO_HEADER_INDEX) != FALSE;
  return value;
}

}  // namespace

HttpResponse WinHttpClient::Send(const HttpRequest& request) {
  const std::wstring url = Widen(request.url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // A length of -1 with a null pointer asks for a pointer into `url` and the part's length instead
  // of a copy. The parts are therefore not NUL-terminated, and `url` must stay alive and unchanged
  // while they are used.
  parts.dwSchemeLength = static_cast<DWORD>(-1);
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (url.empty() || !WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) {
    return Outcome(HttpOutcome::Failed);
  }
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
    return Outcome(HttpOutcome::Failed);
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring target(parts.lpszUrlPath, parts.dwUrlPathLength);
  target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (host.empty()) return Outcome(HttpOutcome::Failed);
  if (target.empty()) target = L"/";

  const UniqueWinHttpHandle session(WinHttpOpen(Widen(request.userAgent).c_str(),
                                                WINHTTP_ACCESS_TYPE_NO_PROXY,
                                                WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return FromLastError();
  // WinHTTP takes the limit as a signed int. A request for 3000000000 ms becomes 2147483647; a
  // plain cast would make it negative.
  const int readTimeout =
      request.readTimeoutMs > static_cast<std::uint32_t>(INT_MAX)
          ? INT_MAX
          : static_cast<int>(request.readTimeoutMs);
  // Resolve: no limit; connect and send: WinHTTP's defaults; receive: the read time-out.
  if (!WinHttpSetTimeouts(session.get(), 0, 60000, 30000, readTimeout)) return FromLastError();

  const UniqueWinHttpHandle connection(
      WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (!connection) return FromLastError();

  const wchar_t* verb = request.method == HttpMethod::Post ? L"POST" : L"GET";
  const DWORD flags = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
  const UniqueWinHttpHandle handle(WinHttpOpenRequest(connection.get(), verb, target.c_str(),
                                                      nullptr, WINHTTP_NO_REFERER,
                                                      WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
  if (!handle) return FromLastError();

  // The receive time-out covers each read of the body; the wait for the status
  // line and headers has its own limit, which gets the same value.
  DWORD headerTimeout = static_cast<DWORD>(readTimeout);
  if (!WinHttpSetOption(handle.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headerTimeout,
                        sizeof headerTimeout)) {
    return FromLastError();
  }

  // Following still refuses a step from HTTPS down to HTTP. With the policy that never follows, a
  // 3xx answer comes back as it is and, being below 400, ends as Ok with that status.
  DWORD policy = request.followRedirects ? WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP
                                         : WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  if (!WinHttpSetOption(handle.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy)) {
    return FromLastError();
  }

  // Each header line carries its own CRLF. A GET without an accept value leaves this empty, and
  // the send below then passes WinHTTP's constant for no headers.
  std::string headers;
  if (!request.accept.empty()) headers += "Accept: " + request.accept + "\r\n";
  if (request.method == HttpMethod::Post) {
    headers += "Content-Type: " + request.contentType + "\r\n";
  }
  const std::wstring wideHeaders = Widen(headers);
  // The size is passed twice below, as the data given now and as the total, so the whole body goes
  // out with this one call. It depends on the body alone, not on the method.
  const DWORD bodySize = static_cast<DWORD>(request.body.size());
  void* body = bodySize > 0 ? const_cast<char*>(request.body.data()) : WINHTTP_NO_REQUEST_DATA;
  if (!WinHttpSendRequest(handle.get(),
                          wideHeaders.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : wideHeaders.c_str(),
                          static_cast<DWORD>(wideHeaders.size()), body, bodySize, bodySize, 0) ||
      !WinHttpReceiveResponse(handle.get(), nullptr)) {
    return FromLastError();
  }

  bool found = false;
  const int status = static_cast<int>(QueryNumber(handle.get(), WINHTTP_QUERY_STATUS_CODE, found));
  if (!found) return Outcome(HttpOutcome::Failed);
  // The error page's body is not read; the caller gets the status only.
  if (status >= 400) return Outcome(HttpOutcome::HttpError, status);
  const std::size_t cap = std::min(request.maxBodyBytes, kMaxHttpBodyBytes);
  // An early refusal that saves the download. A response may omit its length, so the loop below
  // checks the bytes that really arrive as well.
  const DWORD declared = QueryNumber(handle.get(), WINHTTP_QUERY_CONTENT_LENGTH, found);
  if (found && declared > cap && !request.cutAtMaxBody) {
    return Outcome(HttpOutcome::TooLarge, status);
  }

  std::string bytes;
  bool cut = false;
  while (true) {
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(handle.get(), &available)) return FromLastError();
    if (available == 0) break;
    // bytes.size() never exceeds the cap, so the subtraction cannot wrap. With a cap of 100, 80
    // bytes held and 50 available, only 20 fit: the result is TooLarge, or those 20 are read and
    // the body is marked cut.
    if (available > cap - bytes.size()) {
      if (!request.cutAtMaxBody) return Outcome(HttpOutcome::TooLarge, status);
      // Read up to the cap; the rest is never read.
      available = static_cast<DWORD>(cap - bytes.size());
      cut = true;
    }
    const std::size_t old = bytes.size();
    bytes.resize(old + available);
    DWORD read = 0;
    // When the cap is already full, `available` is 0 here and the read is skipped; the body is
    // still marked cut because more data was waiting.
    if (available > 0 && !WinHttpReadData(handle.get(), bytes.data() + old, available, &read)) {
      return FromLastError();
    }
    // A read may deliver less than was offered, so the unused tail is dropped before the next
    // round appends.
    bytes.resize(old + read);
    if (cut || read == 0) break;
  }

  HttpResponse response = Outcome(HttpOutcome::Ok, status);
  response.body = DecodeAnsi(bytes);
  response.cut = cut;
  return response;
}

}  // namespace dezor::win32
