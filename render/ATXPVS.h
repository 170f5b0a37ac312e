// Run-time binding of the visual-styles library used by the drop-down controls.
// Each function variable is named after the library function and has its
// signature; call it only while DLLLoaded (it reports failure otherwise).
#pragma once

#include <string>
#include <vector>

#include "vcl/WinApi.h"

namespace ATXPVS {
extern bool DLLLoaded;
extern HMODULE DLLHandle;
#define UX_FUNC(name) extern decltype(&::name) name;
#include "render/UxThemeFunctions.inc"
#undef UX_FUNC

// Binds the library once (done at start-up).
void LoadDLL();
// Releases it (done at shut-down); the variables then answer failure.
void UnLoadDLL();
// Functions the loaded library lacks.
const std::vector<std::string>& MissingFunctions();
}  // namespace ATXPVS
