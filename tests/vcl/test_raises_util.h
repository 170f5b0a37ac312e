// The message of the exception a piece of code raises, shared by the
// class-library tests.
#pragma once

#include <gtest/gtest.h>

#include "vcl/System.h"

// The message of the E that f raises; a test failure when f raises nothing.
template <class E, class F>
UnicodeString MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message;
  }
  ADD_FAILURE() << "no exception raised";
  return UnicodeString();
}
