// The issue's own facts (its number, its release date, the issues before
// and after it) as {key} names, so that the date the database gives is the
// one the intro, the title, the Rules and every chart heading print.
//   {issue.number} 42        {issue.date} 24-05-2010  {issue.day} 24
//   {issue.month} May         {issue.year} 2010        {issue.lastyear} 2009
//   {previous.number} 41      {previous.month} April   {previous.year} 2010
//   {next.number} 43          {next.month} June
// {key:caps} gives the value in capitals.
#pragma once

#include <string>
#include <string_view>

#include "issue/edition/fixedtext.h"
#include "issue/edition/releasedb.h"

namespace issue {

// The keys above for one database.
Credits issueKeys(const ReleaseDb& db);

// A slot source with every {key} and {key:caps} of keys replaced by its
// value; {{ and every other markup stay as written.
std::string fillIssueKeys(std::string_view text, const Credits& keys);

}  // namespace issue
