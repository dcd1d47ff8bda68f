/*
 * Folds a skin number to 1 or 2, where anything but 2 counts as skin 1, so lookups by skin stay in
 * range.
 */
#include "reader/layout.h"

namespace reader {

const SkinLayout& skinLayout(int skin) { return skinLayouts[skin == 2 ? 2 : 1]; }

int shownSkin() { return state.currentSkin == 2 ? 2 : 1; }

}  // namespace reader
