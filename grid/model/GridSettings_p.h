// What the settings classes' bodies share. Not for use outside them.
#pragma once

namespace GridSettingsDetail {

// Stores a setting; when it changed, Changed runs.
template <class T, class F>
void StoreChanged(T& Field, const T& Value, F&& Changed) {
  if (Field == Value) return;
  Field = Value;
  Changed();
}

}  // namespace GridSettingsDetail
