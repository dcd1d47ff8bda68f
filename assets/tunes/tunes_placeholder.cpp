// Placeholder until the tunes are built from their assembly sources.
#include "assets/assets.h"
const EmbeddedBlob tuneImages[13] = {};
