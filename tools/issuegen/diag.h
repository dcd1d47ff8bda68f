// Diagnostics of the issue generator: every rejection names the source file
// and line so that the writer can go straight to it.
#pragma once

#include "tools/source/source.h"

namespace issuegen {

using Diagnostic = source::Problem;
using Diagnostics = source::Problems;

}  // namespace issuegen
