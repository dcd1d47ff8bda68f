// Placeholder until the songs are built from their sources.
#include "assets/assets.h"
const EmbeddedBlob moduleImages[5] = {};
