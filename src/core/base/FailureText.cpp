/*
 * Finds out what an exception pointer holds by rethrowing it and letting the catch clauses sort
 * it, std::exception first.
 */
#include "core/base/FailureText.h"

namespace dezor {

Text DescribeFailure(const std::exception_ptr& failure) {
  // std::rethrow_exception must not be given a null pointer.
  if (!failure) return u"no exception";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& exception) {
    const char* what = exception.what();
    return Utf8ToText(what != nullptr && *what != '\0' ? what : "an exception without a message");
  } catch (...) {
    return u"an exception that is not a std::exception";
  }
}

}  // namespace dezor
