// Placeholder until the issue's generator and loader are in place.
#include "issue/content.h"
#include "issue/viewer.h"
IssueContent content;
ViewerState viewer;
void fillArticleTables() {}
void setupIssueStrings() {}
void loadArticle(int) { viewer.lineCount = 1; viewer.topLine = 0; viewer.lineOffset = 0; }
