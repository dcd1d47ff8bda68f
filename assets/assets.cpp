// The generated asset files define the arrays declared in assets.h.
#include "assets/assets.h"
