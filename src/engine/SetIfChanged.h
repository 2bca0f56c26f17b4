#pragma once
// The first step of a setter that marks something to rebuild: assign, and say
// whether the value changed, so that setting what is already there costs no
// rebuild (a transform, a label's texture, a progress mesh).

namespace qw {

template <class T, class U>
[[nodiscard]] bool setIfChanged(T& field, const U& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace qw
