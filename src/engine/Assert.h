#pragma once
// Checks for programmer errors that stay on in the test build.
//
// QW_ASSERT(condition, message) reports the message with the condition, file
// and line and stops the program when the condition is false. Unlike assert()
// it does not depend on NDEBUG, which RelWithDebInfo defines: it is on unless
// QUIZWAY_ASSERTS is 0, and the build sets that for Release only. It is for
// mistakes in our own code that would otherwise corrupt state silently (a node
// with two parents, one release too many); bad files and bad input are not
// programmer errors and get a message and a fallback instead.
//
// [X] on in Debug and RelWithDebInfo, off in Release; the condition is not
//     evaluated when off
// [X] one report line on standard error, then abort (death tests match it)
// [X] a settable handler, so a test can see the report and then check the
//     guard that follows an assertion in a build where it is off
// [ ] no formatted messages: the message is a literal

#ifndef QUIZWAY_ASSERTS
#define QUIZWAY_ASSERTS 1
#endif

namespace qw {

struct AssertionFailure {
  const char* condition;
  const char* message;
  const char* file;
  int line;
};

// Called for a failed check. The default prints the report and aborts; a
// handler that returns lets the code after the check run.
using AssertionHandler = void (*)(const AssertionFailure& failure);

// Installs a handler (null restores the default); answers the previous one.
AssertionHandler setAssertionHandler(AssertionHandler handler);

void reportAssertionFailure(const char* condition, const char* message, const char* file, int line);

}  // namespace qw

#if QUIZWAY_ASSERTS
#define QW_ASSERT(condition, message)                  \
  (static_cast<bool>(condition) ? static_cast<void>(0) \
                                : ::qw::reportAssertionFailure(#condition, message, __FILE__, __LINE__))
#else
#define QW_ASSERT(condition, message) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
