"""Find the same fact stated in two categories.

Two statements state the same fact when they are about the same thing and
say the same about it, even in other words ("Bats are birds" in Animals,
"Bats are a kind of bird" in Birds). The comparison uses the English texts
(every language states the same fact) as sets of content words:

- the subject: the two first lines share a content word;
- the claim: the words of each statement (both lines) are found in the
  other record's statement or explanation, weighted by how rare each word is
  in the whole content, so that "bat" counts and "water" hardly does;
- the explanations say the same, by the same weighting.

The score is the mean of the weaker claim match and the explanation match;
at SAME_FACT_SCORE or above the pair is reported. Picture statements are
left out: their fact is the picture. A pair that is really two facts can be
listed in distinct_facts.json beside the category files.
"""

import itertools
import math
import re

SAME_FACT_SCORE = 0.45
COMMON_SUBJECT_SHARE = 0.05

_STOP = frozenset("""
a an the is are was were be been of in on at to for by with from and or not no it its this that these those as
than then so can has have had do does did into out up down over under only most more very many much some any all
each every their they them there here which who what when where why how also but if about his her he she we you
our your made make makes used use uses called kind type come comes came after before first because around
""".split())
_WORD = re.compile(r"[A-Za-z]+")


def _stem(word):
    word = word.lower()
    if word.endswith("ies") and len(word) > 4:
        word = word[:-3] + "y"
    elif word.endswith("es") and len(word) > 4 and word[-3] in "sxz":
        word = word[:-2]
    elif word.endswith("s") and not word.endswith("ss") and len(word) > 3:
        word = word[:-1]
    for suffix in ("ity", "ing", "ed", "al"):
        if word.endswith(suffix) and len(word) - len(suffix) >= 4:
            return word[:-len(suffix)]
    return word


def words(text):
    """The content words of an English text, lightly stemmed."""
    return frozenset(_stem(w) for w in _WORD.findall(text or "") if len(w) > 2 and w.lower() not in _STOP)


class Claim:
    def __init__(self, category, index, line1, line2, explanation):
        self.category, self.index = category, index
        self.subject = words(line1)
        self.statement = self.subject | words(line2)
        self.explanation = words(explanation)
        self.all = self.statement | self.explanation


def claims_of(categories):
    """The text statements of the categories as Claims (pictures left out)."""
    claims = []
    for category in categories:
        for record in category.records:
            if record.image is None and "en" in record.texts:
                text = record.texts["en"]
                claims.append(Claim(category.number, record.index, text.line1, text.line2, text.explanation))
    return claims


def same_facts(claims):
    """[(score, first Claim, second Claim)] of pairs in different categories, best first."""
    documents = {}
    for claim in claims:
        for word in claim.all:
            documents[word] = documents.get(word, 0) + 1
    total = len(claims)
    weight = {word: math.log(total / count) for word, count in documents.items()}

    def mass(found):
        return sum(weight[w] for w in found)

    def covered(part, whole):
        full = mass(part)
        return mass(part & whole) / full if full > 0 else 0.0

    # Only pairs that share a subject word can state the same fact; a word in
    # the first lines of many statements ("capital", "made") names no subject.
    by_word = {}
    for position, claim in enumerate(claims):
        for word in claim.subject:
            by_word.setdefault(word, []).append(position)
    most = max(2, int(total * COMMON_SUBJECT_SHARE))
    candidates = set()
    for positions in by_word.values():
        if len(positions) <= most:
            candidates.update(itertools.combinations(positions, 2))

    pairs = []
    for first, second in sorted(candidates):
        a, b = claims[first], claims[second]
        if a.category == b.category:
            continue
        claim = min(covered(a.statement, b.all), covered(b.statement, a.all))
        shorter = min(mass(a.explanation), mass(b.explanation))
        told = mass(a.explanation & b.explanation) / shorter if shorter > 0 else 0.0
        score = (claim + told) / 2
        if score >= SAME_FACT_SCORE:
            pairs.append((score, a, b))
    pairs.sort(key=lambda p: (-p[0], p[1].category, p[1].index, p[2].category, p[2].index))
    return pairs
