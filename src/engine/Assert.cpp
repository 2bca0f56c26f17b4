#include "engine/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace qw {
namespace {

void printAndAbort(const AssertionFailure& failure) {
  // Straight to stderr, not through the log: a test may have replaced the log
  // sink, and the report must be seen whatever state the program is in.
  std::fprintf(stderr, "%s:%d: programmer error: %s (%s)\n", failure.file, failure.line, failure.message,
               failure.condition);
  std::fflush(stderr);
  std::abort();
}

AssertionHandler currentHandler = printAndAbort;

}  // namespace

AssertionHandler setAssertionHandler(AssertionHandler handler) {
  AssertionHandler previous = currentHandler;
  currentHandler = handler ? handler : printAndAbort;
  return previous;
}

void reportAssertionFailure(const char* condition, const char* message, const char* file, int line) {
  currentHandler(AssertionFailure{condition, message, file, line});
}

}  // namespace qw
