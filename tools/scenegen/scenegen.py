#!/usr/bin/env python3
"""Seeds the release database of THE QUORVELINE CHARTS, and measures one.

    scenegen.py seed OUT.txt      write a fresh database from words/ and story.txt
    scenegen.py stats DB.txt      title templates, vocabulary and handles of a database

The database the build reads is issue/db/releases.txt, and it is kept by hand:
seeding again throws every hand correction away. The seed is fixed, so the same
word lists and story give the same file. Word lists are in words/, one entry a
word (or a line where the file says so); '#' lines are comments.
"""

import collections
import datetime
import math
import random
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
WORDS = HERE / "words"

ISSUE, ISSUE_DATE = 42, datetime.date(2010, 5, 24)
PREVIOUS_DATE = datetime.date(2010, 4, 24)
FIRST_ISSUE_MONTH = (2006, 12)  # issue 1
START_YEAR = 2004

BASE = {"demo": 12, "intro": 8, "musicdisk": 6, "graphics": 4, "diskmag": 4, "tool": 3}
BONUS = {1: 8, 2: 5, 3: 3}
FUNCTION_WORDS = {"the", "of", "a", "an", "and", "in", "on", "for", "to", "from", "at", "with", "by", "under",
                  "over", "into", "no", "not", "is", "before", "after", "behind", "below", "beyond", "between",
                  "nor", "you", "me", "your", "my", "our", "who", "where", "do", "don't", "here", "there", "all"}


def words(name):
    out = []
    for line in (WORDS / name).read_text().splitlines():
        if line.startswith("#") or not line.strip():
            continue
        out.extend(line.split())
    return out


def lines(name):
    return [l.strip() for l in (WORDS / name).read_text().splitlines() if l.strip() and not l.startswith("#")]


def cap(w):
    return w[:1].upper() + w[1:]


# ---------------------------------------------------------------- calendar

def nth_weekday(year, month, weekday, n):
    """The n-th given weekday (0 = Monday) of a month; n = -1 for the last."""
    if n > 0:
        d = datetime.date(year, month, 1)
        d += datetime.timedelta((weekday - d.weekday()) % 7)
        return d + datetime.timedelta(7 * (n - 1))
    d = datetime.date(year + (month == 12), month % 12 + 1, 1) - datetime.timedelta(1)
    return d - datetime.timedelta((d.weekday() - weekday) % 7)


def easter(year):
    a, b, c = year % 19, year // 100, year % 100
    d, e = b // 4, b % 4
    f = (b + 8) // 25
    g = (b - f + 1) // 3
    h = (19 * a + b - d - g + 15) % 30
    i, k = c // 4, c % 4
    l = (32 + 2 * e + 2 * i - h - k) % 7
    m = (a + 11 * h + 22 * l) // 451
    month = (h + l - 7 * m + 114) // 31
    day = (h + l - 7 * m + 114) % 31 + 1
    return datetime.date(year, month, day)


# name, the Friday of its weekend, size (entries per competition), the day of
# each competition (0 Friday, 1 Saturday, 2 Sunday)
PARTIES = [
    ("Tundra Jam", lambda y: nth_weekday(y, 2, 4, 2), 0.8, {"graphics": 0, "musicdisk": 1, "intro": 1, "demo": 1}),
    ("Lakeview", lambda y: easter(y) - datetime.timedelta(2), 1.0, {"graphics": 0, "musicdisk": 1, "intro": 1, "demo": 2}),
    ("Polar Circuit", lambda y: nth_weekday(y, 5, 4, 2), 0.9, {"graphics": 0, "musicdisk": 1, "intro": 1, "demo": 1}),
    ("Harbour Lights", lambda y: nth_weekday(y, 7, 4, 4), 1.0, {"graphics": 1, "musicdisk": 1, "intro": 1, "demo": 2}),
    ("Glasswork", lambda y: nth_weekday(y, 8, 4, 3), 0.8, {"graphics": 0, "musicdisk": 1, "intro": 2, "demo": 1}),
    ("Riverside Meet", lambda y: nth_weekday(y, 10, 4, 1), 0.7, {"graphics": 1, "musicdisk": 1, "intro": 1, "demo": 1}),
    # Midwinter Code's music competition is for single tunes, which are not releases.
    ("Midwinter Code", lambda y: nth_weekday(y, 12, 4, 3), 0.6, {"graphics": 0, "intro": 1, "demo": 1}),
]
NO_RESULTS = {"Riverside Meet 2005"}  # the results were lost with the party's server


def party_editions():
    out = []
    for year in range(START_YEAR, ISSUE_DATE.year + 1):
        for name, friday, size, days in PARTIES:
            fri = friday(year)
            if fri + datetime.timedelta(2) > ISSUE_DATE:
                continue
            out.append({"name": f"{name} {year}", "base": name, "friday": fri, "size": size * (0.7 + 0.1 * (year - START_YEAR)),
                        "days": days, "year": year})
    return out


# ---------------------------------------------------------------- titles

class Titles:
    def __init__(self, rng, reserved):
        self.rng = rng
        self.nouns = words("nouns.txt")
        self.adjs = words("adjectives.txt")
        self.verbs = words("verbs.txt")
        self.invented = words("invented.txt")
        self.modifiers = words("modifiers.txt")
        self.ofthe = [x.strip() for l in lines("ofthe.txt") for x in l.split("|")]
        self.phrases = lines("phrases.txt")
        rng.shuffle(self.phrases)
        rng.shuffle(self.invented)
        self.flavour = {}
        for l in lines("flavour.txt"):
            kind, rest = l.split(":", 1)
            self.flavour[kind.strip()] = [w.strip() for w in rest.split("|")]
        self.used = collections.Counter()
        self.taken = set(t.lower() for t in reserved)
        self.pattern_count = collections.Counter()
        self.total = 0

    def word(self, pool, limit=3):
        for _ in range(60):
            w = self.rng.choice(pool)
            if self.used[w.lower()] < limit:
                return w
        return self.rng.choice(pool)

    def compound(self):
        a, b = self.word(self.nouns), self.word(self.nouns)
        return cap(a) + b if len(a) + len(b) <= 12 and a != b else cap(a)

    def generic(self, kind):
        r = self.rng
        pats = [("n", 18), ("an", 26), ("mn", 10), ("vn", 6), ("the_n", 3), ("the_an", 2.5), ("phrase", 9),
                ("invented", 3), ("m_and_m", 2), ("n_of_m", 2.5), ("n_of_the", 1.5), ("a", 3), ("n_num", 1),
                ("in_the_n", 1), ("flav", 9 if kind in self.flavour else 0), ("v", 1)]
        pats = [(p, w) for p, w in pats if w > 0 and (self.total < 200 or self.pattern_count[p] < 0.03 * self.total + 5
                                                        or p in ("n", "an", "mn"))]
        p = r.choices([p for p, _ in pats], [w for _, w in pats])[0]
        N = lambda: cap(self.word(self.nouns))
        A = lambda: cap(self.word(self.adjs))
        M = lambda: cap(self.word(self.modifiers, 4))
        if p == "n":
            t = N()
        elif p == "an":
            t = f"{A()} {N()}"
        elif p == "mn":
            t = f"{M()} {N()}"
        elif p == "vn":
            t = f"{cap(self.word(self.verbs, 2))} {N()}"
        elif p == "the_n":
            t = f"The {N()}"
        elif p == "the_an":
            t = f"The {A()} {N()}"
        elif p == "phrase":
            t = self.phrases.pop() if self.phrases else N()
        elif p == "invented":
            t = self.invented.pop() if self.invented else N()
        elif p == "m_and_m":
            a, b = M(), M()
            t = f"{a} and {b}" if a != b else a
        elif p == "n_of_m":
            t = f"{N()}s of {M()}" if r.random() < 0.5 else f"{N()} of {M()}"
        elif p == "n_of_the":
            t = f"{N()} of the {r.choice(self.ofthe)}"
        elif p == "a":
            t = A()
        elif p == "n_num":
            t = f"{N()} {r.choice(['7', '9', '12', '23', '42', '64', '88', '101', '303', '404', '1999'])}"
        elif p == "in_the_n":
            t = f"{r.choice(['In the', 'Under the', 'Over the', 'Into the', 'Beyond the', 'Below the'])} {N()}"
        elif p == "flav":
            t = f"{N() if r.random() < 0.6 else A()} {r.choice(self.flavour[kind])}"
        else:
            t = cap(self.word(self.verbs, 2))
        return p, t

    def make(self, kind):
        for _ in range(200):
            p, t = self.generic(kind)
            if len(t) > 28 or t.lower() in self.taken or same_key(t) in self.taken:
                continue
            self.take(t)
            self.pattern_count[p] += 1
            self.total += 1
            return t
        raise RuntimeError("out of titles")

    def take(self, t):
        self.taken.add(t.lower())
        self.taken.add(same_key(t))
        for w in t.split():
            self.used[w.lower()] += 1


ROMAN = {"ii": 2, "iii": 3, "iv": 4, "v": 5, "vi": 6}


def same_key(t):
    parts = t.lower().split()
    if len(parts) > 1 and parts[-1] in ROMAN:
        parts[-1] = str(ROMAN[parts[-1]])
    return " ".join(parts)


# ---------------------------------------------------------------- database

class Release:
    def __init__(self, date, kind, title=None, party=None, placing=0, fixed=False):
        self.date, self.kind, self.title, self.party, self.placing, self.fixed = date, kind, title, party, placing, fixed

    def points(self):
        return BASE[self.kind] + (BONUS.get(self.placing, 0) if self.party else 0)


def read_story():
    groups, current = {}, None
    for line in (HERE / "story.txt").read_text().splitlines():
        l = line.strip()
        if not l or l.startswith("#"):
            continue
        if l.startswith("group "):
            current = groups.setdefault(l[6:], {"members": [], "releases": []})
        elif l.startswith("members "):
            current["members"] = [m.strip() for m in l[8:].split(",")]
        else:
            f = [x.strip() for x in l.split("|")]
            r = Release(datetime.date.fromisoformat(f[0]), f[1], f[2], f[3] if len(f) > 3 else None,
                        int(f[4]) if len(f) > 4 else 0, fixed=True)
            current["releases"].append(r)
    return groups


PROFILES = {
    "demo": {"demo": 45, "intro": 30, "musicdisk": 8, "graphics": 12},
    "intro": {"demo": 15, "intro": 60, "musicdisk": 8, "graphics": 12},
    "music": {"demo": 5, "intro": 10, "musicdisk": 75, "graphics": 6},
    "graphics": {"demo": 5, "intro": 8, "musicdisk": 5, "graphics": 80},
    "mixed": {"demo": 25, "intro": 28, "musicdisk": 22, "graphics": 25},
}


def seed(out_path, seed_value=42):
    rng = random.Random(seed_value)
    story = read_story()
    names = lines("groups.txt")
    handles = words("handles.txt")
    rng.shuffle(handles)
    story_titles = [r.title for g in story.values() for r in g["releases"]]
    titles = Titles(rng, story_titles)
    editions = party_editions()

    # Groups: size tier, active years, profile, party habit, skill.
    order = names[:]
    rng.shuffle(order)
    groups = {}
    for i, name in enumerate(order):
        tier = "giant" if i < 3 else "big" if i < 19 else "mid" if i < 60 else "small"
        groups[name] = {"name": name, "tier": tier}
    # The story's groups have the sizes their story needs.
    groups["Hexenkessel"]["tier"] = "giant"
    groups["Quiet Engine"]["tier"] = "giant"
    groups["Tidepool"]["tier"] = "big"
    groups["Daybreak Unit"]["tier"] = "mid"
    groups["Interlace"]["tier"] = "late"
    rates = {"giant": (8.5, 10.5), "big": (5, 7.5), "mid": (2.5, 4.5), "small": (0.6, 2.2), "late": (2.5, 3)}
    for g in groups.values():
        lo, hi = rates[g["tier"]]
        g["rate"] = rng.uniform(lo, hi)
        g["first"] = START_YEAR if g["tier"] in ("giant", "big") or rng.random() < 0.55 else rng.randint(2005, 2009)
        g["last"] = ISSUE_DATE.year if rng.random() < 0.78 else rng.randint(max(g["first"], 2006), 2009)
        g["profile"] = rng.choices(list(PROFILES), [28, 24, 14, 14, 20])[0]
        g["party"] = rng.uniform(0.3, 0.7)
        g["skill"] = rng.gauss(0, 1) + {"giant": 0.9, "big": 0.5, "mid": 0.1, "small": -0.2, "late": 0.8}[g["tier"]]
        g["releases"] = []
        g["members"] = []
    groups["Interlace"]["first"] = 2008
    groups["Hexenkessel"].update(profile="demo", first=START_YEAR, last=2010, skill=1.6)
    groups["Quiet Engine"].update(profile="mixed", first=START_YEAR, last=2010)
    groups["Interlace"].update(profile="demo", last=2010)
    groups["Daybreak Unit"].update(profile="intro", last=2010)
    groups["Tidepool"].update(profile="graphics", last=2010)
    groups["Hollowcrown"].update(last=2007, tier="big")
    for g in groups.values():
        g["last"] = max(g["last"], g["first"])

    # Members.
    used_handles = []
    for g in groups.values():
        if g["name"] in story and story[g["name"]]["members"]:
            g["members"] = story[g["name"]]["members"]
            for m in g["members"]:
                if m in handles:
                    handles.remove(m)
            continue
        n = {"giant": (4, 7), "big": (3, 6), "mid": (2, 5), "small": (1, 3), "late": (3, 4)}[g["tier"]]
        for _ in range(rng.randint(*n)):
            if used_handles and rng.random() < 0.05:
                h = rng.choice(used_handles)
                if h in g["members"]:
                    continue
            else:
                h = handles.pop()
            g["members"].append(h)
            used_handles.append(h)

    # Diskmags and tools belong to a few groups each.
    mags = lines("mags.txt")
    mag_groups = rng.sample([g for g in groups.values() if g["name"] not in story], len(mags))
    mag_groups[0] = groups["Mainframe Moths"] if groups["Mainframe Moths"] not in mag_groups else mag_groups[0]
    toolnames = words("tools.txt")
    rng.shuffle(toolnames)
    tool_groups = rng.sample([g for g in groups.values() if g not in mag_groups and g["name"] not in story], 14)

    def home_date(year, rng):
        end = ISSUE_DATE if year == ISSUE_DATE.year else datetime.date(year, 12, 31)
        start = datetime.date(year, 1, 1)
        return start + datetime.timedelta(rng.randrange((end - start).days + 1))

    def active(g, year):
        return g["first"] <= year <= g["last"]

    # Ordinary releases.
    for g in groups.values():
        for year in range(g["first"], g["last"] + 1):
            if g["name"] in story and year == ISSUE_DATE.year:
                continue
            frac = 0.4 if year == ISSUE_DATE.year else 1.0
            mood = rng.lognormvariate(0, 0.4)
            if rng.random() < 0.08 and g["tier"] != "giant":
                mood = 0.15  # a quiet year
            lam = g["rate"] * mood * frac
            n = poisson(rng, lam)
            prof = PROFILES[g["profile"]]
            year_editions = [e for e in editions if e["year"] == year]
            for _ in range(n):
                kind = rng.choices(list(prof), list(prof.values()))[0]
                if year_editions and rng.random() < g["party"]:
                    e = rng.choices(year_editions, [x["size"] for x in year_editions])[0]
                    if kind not in e["days"]:
                        g["releases"].append(Release(e["friday"] + datetime.timedelta(1), kind))
                        continue
                    if e["name"] == "Polar Circuit 2010" and any(r.party == e["name"] for r in g["releases"]):
                        continue  # one entry each: the story's groups own the top of May
                    d = e["friday"] + datetime.timedelta(e["days"][kind])
                    g["releases"].append(Release(d, kind, party=e["name"]))
                else:
                    g["releases"].append(Release(home_date(year, rng), kind))
        if not g["releases"] and g["name"] not in story:
            g["releases"].append(Release(home_date(g["first"], rng), rng.choice(["intro", "musicdisk", "graphics"])))

    # Diskmags: an issue every one to three months while the group is active.
    for mag, g in zip(mags, mag_groups):
        first = max(g["first"], rng.randint(2004, 2008))
        d = datetime.date(first, rng.randint(1, 10), rng.randint(1, 28))
        number = 1
        stop = datetime.date(g["last"], 12, 31)
        gap = rng.choice([30, 45, 60, 90])
        while d <= min(stop, ISSUE_DATE):
            g["releases"].append(Release(d, "diskmag", f"{mag} {number}"))
            titles.take(f"{mag} {number}")
            number += 1
            d += datetime.timedelta(int(gap * rng.uniform(0.7, 1.6)))
            if rng.random() < 0.04:
                break

    # Tools: one to three per tool group, in versions.
    for g in tool_groups:
        for _ in range(rng.choice([1, 1, 2, 2, 3])):
            if not toolnames:
                break
            name = toolnames.pop()
            year = rng.randint(g["first"], g["last"])
            d = home_date(year, rng)
            major, minor = 1, 0
            for _ in range(rng.choice([1, 2, 2, 3, 4, 5])):
                if d > ISSUE_DATE or d.year > g["last"]:
                    break
                t = f"{name} {major}.{minor}"
                g["releases"].append(Release(d, "tool", t))
                titles.take(t)
                if rng.random() < 0.25:
                    major, minor = major + 1, 0
                else:
                    minor += 1
                d += datetime.timedelta(rng.randint(60, 400))

    # Invitation intros, by each party's organisers, a month or so before.
    organisers = {}
    for e in editions:
        if e["base"] not in organisers:
            organisers[e["base"]] = rng.choice([g for g in groups.values() if g["first"] == START_YEAR and
                                                g["last"] == ISSUE_DATE.year and g["name"] not in story])
        if rng.random() < 0.75:
            d = e["friday"] - datetime.timedelta(rng.randint(18, 45))
            if d.year >= START_YEAR:
                t = f"{e['name']} Invite"
                organisers[e["base"]]["releases"].append(Release(d, "intro", t))
                titles.take(t)

    # The story.
    for name, s in story.items():
        groups[name]["releases"].extend(s["releases"])

    # Competitions: enough entries for every fixed place, then placings by skill.
    comps = collections.defaultdict(list)
    for g in groups.values():
        for r in g["releases"]:
            if r.party:
                comps[(r.party, r.kind)].append((g, r))
    by_name = {e["name"]: e for e in editions}
    for (party, kind), entries in comps.items():
        need = max([r.placing for _, r in entries if r.fixed] + [0])
        if party == "Polar Circuit 2010":
            need = max(need, {"demo": 9, "intro": 10, "musicdisk": 6, "graphics": 7}[kind])
        e = by_name[party]
        while len(entries) < need:
            g = rng.choice([g for g in groups.values() if active(g, e["year"]) and g["name"] not in story])
            r = Release(e["friday"] + datetime.timedelta(e["days"][kind]), kind, party=party)
            g["releases"].append(r)
            entries.append((g, r))
        if party in NO_RESULTS:
            continue
        taken = {r.placing for _, r in entries if r.fixed}
        free = [p for p in range(1, len(entries) + 1) if p not in taken]
        loose = [(g, r) for g, r in entries if not r.fixed]
        loose.sort(key=lambda gr: -(gr[0]["skill"] + rng.gauss(0, 1.1)))
        for (g, r), p in zip(loose, free):
            r.placing = p

    # Nobody outside the story passes Quiet Engine in May: what a group
    # released at home that month beyond that is left for the next issue.
    for g in groups.values():
        if g["name"] in story:
            continue
        while True:
            may = [r for r in g["releases"] if r.date >= datetime.date(2010, 5, 1)]
            pts = sum(r.points() for r in may)
            if pts < 20 or (pts == 20 and len(may) == 1):
                break
            homes = [r for r in may if not r.party]
            if not homes:
                break
            g["releases"].remove(homes[0])

    # Nor does anybody outside it come near Hexenkessel's 52 in the year.
    for g in groups.values():
        if g["name"] in story:
            continue
        target = None
        while True:
            year = [r for r in g["releases"] if r.date.year == ISSUE_DATE.year]
            points = sum(r.points() for r in year)
            if points <= 43 and target is None:
                break
            target = target or rng.randint(16, 43)  # a quieter spring, not a pile-up just below the line
            if points <= target:
                break
            homes = [r for r in year if not r.party and r.kind != "diskmag" and r.kind != "tool"]
            if not homes:
                break
            g["releases"].remove(rng.choice(homes))
    return groups, editions, organisers


def name_releases(groups, titles, rng):
    """Titles for every release without one, oldest first, with the odd
    sequel of a group's own earlier title."""
    for g in groups.values():
        g["releases"].sort(key=lambda r: (r.date, r.kind))
        series = []
        for r in g["releases"]:
            if r.title:
                continue
            if r.kind in ("demo", "intro", "musicdisk") and series and rng.random() < 0.06:
                base = rng.choice(series)
                series.remove(base)
                roman = rng.random() < 0.4
                t = f"{base} {'II' if roman else '2'}"
                if len(t) <= 28 and t.lower() not in titles.taken and same_key(t) not in titles.taken:
                    titles.take(t)
                    r.title = t
                    continue
            r.title = titles.make(r.kind)
            if len(r.title.split()) <= 2 and r.kind != "graphics":
                series.append(r.title)


def poisson(rng, lam):
    l, k, p = math.exp(-lam), 0, 1.0
    while True:
        p *= rng.random()
        if p <= l:
            return k
        k += 1


def tune_alltime(groups, name, target, rng):
    """Home releases of 2004 to 2009 added or taken away until the group's
    all-time points are the target."""
    g = groups[name]
    for _ in range(400):
        total = sum(r.points() for r in g["releases"])
        d = target - total
        if d == 0:
            return
        homes = [r for r in g["releases"] if not r.party and not r.fixed and r.date.year < 2010
                 and r.kind in ("demo", "intro", "musicdisk", "graphics")]
        if d < 0 or d in (1, 2, 5):
            r = rng.choice(homes)
            g["releases"].remove(r)
        else:
            kind = next(k for k in ("demo", "intro", "musicdisk", "graphics") if BASE[k] <= d and d - BASE[k] not in (1, 2, 5))
            r = Release(datetime.date(rng.randint(2004, 2009), rng.randint(1, 12), rng.randint(1, 28)), kind)
            g["releases"].append(r)
    raise RuntimeError("cannot tune " + name)


def write(groups, organisers, out_path, rng):
    out = []
    out.append("""# THE QUORVELINE CHARTS: the release database.
#
# Every figure in the issue (the monthly, yearly and all-time charts, the
# group of the month and of the year, the release stats) is computed from
# this file by the issue generator. Edit it here; never edit a chart by hand.
#
# One release a line:  DATE | KIND | TITLE [| PARTY [| PLACING]]
#   KIND: demo, intro, musicdisk, graphics, diskmag or tool
#   PARTY and PLACING only for releases entered in a party competition;
#   the date of a party entry is the day of its competition.
# Groups are kept in alphabetical order, releases by date.
#
# Party weekends: Tundra Jam in February, Lakeview at Easter, Polar Circuit
# in May, Harbour Lights in July, Glasswork in August, Riverside Meet in
# October, Midwinter Code in December. Riverside Meet 2005 never published
# its results (the server went with the results file), so its entries carry
# no placings.

issue 42 2010-05-24
previous 41 2010-04-24
""")
    out.append("# The issues before it, with the day each was released: a month's chart")
    out.append("# counts what had reached us by its issue's day, and stays as printed.")
    y, m = ISSUE_DATE.year, ISSUE_DATE.month
    for number in range(ISSUE - 2, 0, -1):
        back = ISSUE - number
        yy, mm = y, m - back
        while mm < 1:
            mm += 12
            yy -= 1
        day = rng.choice([21, 22, 23, 24, 24, 25, 25, 26, 27, 28])
        out.append(f"past {number} {yy:04d}-{mm:02d}-{day:02d}")
    out.append("")
    out.append(f"start {START_YEAR}-01-01")
    out.append("")
    for name in sorted(groups, key=lambda n: n.upper()):
        g = groups[name]
        if not g["releases"]:
            continue
        out.append(f"group {name}")
        if g["members"]:
            out.append("members " + ", ".join(g["members"]))
        for r in sorted(g["releases"], key=lambda r: (r.date, r.kind)):
            fields = [r.date.isoformat(), f"{r.kind:<9}", r.title]
            if r.party:
                fields.append(r.party)
                if r.placing:
                    fields.append(str(r.placing))
            out.append(" | ".join(fields))
        out.append("")
    Path(out_path).write_text("\n".join(out).rstrip("\n") + "\n")


# ---------------------------------------------------------------- stats

def read_db(path):
    groups = collections.OrderedDict()
    cur = None
    for line in Path(path).read_text().splitlines():
        l = line.strip()
        if not l or l.startswith("#"):
            continue
        if l.startswith("group "):
            cur = groups.setdefault(l[6:], {"members": [], "releases": []})
        elif l.startswith("members "):
            cur["members"] = [m.strip() for m in l[8:].split(",") if m.strip()]
        elif "|" in l:
            f = [x.strip() for x in l.split("|")]
            cur["releases"].append(Release(datetime.date.fromisoformat(f[0]), f[1], f[2],
                                           f[3] if len(f) > 3 else None, int(f[4]) if len(f) > 4 else 0))
    return groups


def skeleton(title):
    out = []
    for w in title.split():
        lw = w.lower()
        if lw in FUNCTION_WORDS:
            out.append(lw)
        elif re.fullmatch(r"v?\d+(\.\d+)*[a-z]?", lw) or lw in ROMAN:
            out.append("#")
        elif lw.endswith("s") and len(lw) > 3 and not lw.endswith("ss"):
            out.append("Xs")
        else:
            out.append("X")
    return " ".join(out)


def stats(path):
    groups = read_db(path)
    rels = [r for g in groups.values() for r in g["releases"]]
    titles = [r.title for r in rels]
    n = len(titles)
    print(f"{len(groups)} groups, {n} releases")
    sk = collections.Counter(skeleton(t) for t in titles)
    print("title forms (function words kept, other words X, numbers #):")
    for s, c in sk.most_common(12):
        print(f"  {c:5d} {100 * c / n:5.1f}%  {s}")
    with_fw = [(s, c) for s, c in sk.items() if any(w in FUNCTION_WORDS for w in s.split())]
    s, c = max(with_fw, key=lambda x: x[1])
    print(f"largest template with function words: {c} ({100 * c / n:.1f}%) '{s}'")
    vocab = collections.Counter(w.lower() for t in titles for w in t.split() if not re.fullmatch(r"[\d.]+", w))
    print(f"distinct words in titles: {len(vocab)}; most used: " +
          ", ".join(f"{w} {c}" for w, c in vocab.most_common(8)))
    members = [m for g in groups.values() for m in g["members"]]
    handles = collections.Counter(members)
    print(f"member handles: {len(members)} places, {len(handles)} distinct")
    starts = collections.Counter(h[:3] for h in handles)
    print("most common handle openings: " + ", ".join(f"{s} {c}" for s, c in starts.most_common(6)))
    years = collections.Counter()
    for name, g in groups.items():
        for r in g["releases"]:
            years[(name, r.date.year)] += 1
    counts = collections.Counter(years.values())
    print("group-years by release count: " + ", ".join(f"{k}:{counts[k]}" for k in sorted(counts)))


def rank(groups, lo, hi):
    rows = []
    for name, g in groups.items():
        rs = [r for r in g["releases"] if lo <= r.date <= hi]
        if rs:
            rows.append((-sum(r.points() for r in rs), -len(rs), name.upper(), name))
    rows.sort()
    return [(name, -p, -c) for p, c, _, name in rows]


def story_holds(groups):
    """What the rest of the issue says about May 2010 and the year so far."""
    d = datetime.date
    may = rank(groups, d(2010, 5, 1), ISSUE_DATE)
    year = rank(groups, d(2010, 1, 1), ISSUE_DATE)
    alltime = rank(groups, d(2004, 1, 1), ISSUE_DATE)
    if len(may) < 20 or len(year) < 30:
        return "too few groups"
    if [r[0] for r in may[:2]] != ["Interlace", "Quiet Engine"] or may[0][1] != 24 or may[1][1] != 20:
        return "may top " + str(may[:3])
    if year[0][:2] != ("Hexenkessel", 52) or year[1][1] > 44:
        return "year top " + str(year[:3])
    if alltime[0][:2] != ("Hexenkessel", 784):
        return "alltime top " + str(alltime[:2])
    may_rel = [r for g in groups.values() for r in g["releases"] if d(2010, 5, 1) <= r.date <= ISSUE_DATE]
    share = sum(1 for r in may_rel if r.party == "Polar Circuit 2010") / len(may_rel)
    if not 0.62 <= share <= 0.70:
        return f"party share {share:.2f}"
    winners = collections.Counter(rank(groups, d(y, 1, 1), d(y, 12, 31))[0][0] for y in range(2004, 2010))
    if max(winners.values()) > 2:
        return "goty " + str(winners)
    top20 = sum(len(groups[name]["releases"]) for name, _, _ in alltime[:20])
    if not BUDGET - 6 <= top20 <= BUDGET:
        return f"release stats {top20}"
    return None


BUDGET = 1047  # releases of the twenty biggest groups that fill the Group Release Stats page (two lines to spare)


def main(argv):
    if len(argv) == 3 and argv[1] == "seed":
        for attempt in range(1, 3000):
            rng = random.Random(attempt * 7919)
            groups, editions, organisers = seed(argv[2], attempt)
            try:
                tune_alltime(groups, "Hexenkessel", 784, rng)
            except (RuntimeError, StopIteration, IndexError):
                continue
            why = story_holds(groups)
            if why is None:
                break
            print(attempt, why)
        else:
            raise SystemExit("no seed tells the story")
        print("seed", attempt)
        # Titles never repeat a group's name: a demo called "Kiln" reads as a typo on the chart pages.
        taken = [r.title for g in groups.values() for r in g["releases"] if r.title] + list(groups)
        name_releases(groups, Titles(random.Random(attempt), taken), rng)
        write(groups, organisers, argv[2], rng)
    elif len(argv) == 3 and argv[1] == "stats":
        stats(argv[2])
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
