#!/usr/bin/env python3
"""Generates the one-to-one Simplified/Traditional Chinese character table of the client.

The table backs ToTraditional and ToSimplified wherever the operating system has no
Chinese locale mapping (Wine, Linux). It is built from the Unihan data of the Debian
package `unicode-data`. To regenerate, from the repository root:

    apt-get install unicode-data
    python3 tools/unihan/GenerateChineseVariants.py > src/core/l10n/ChineseVariantTable.cpp

An optional argument names another folder holding the Unihan_*.txt.bz2 files
(default /usr/share/unicode).

Rules:
  - Simplified -> Traditional pairs come from `kTraditionalVariant`, Traditional ->
    Simplified pairs from `kSimplifiedVariant`. The target is the first listed variant
    that differs from the character (U+53D1 lists U+767C and U+9AEE: it becomes U+767C).
  - Only pairs of two Basic Multilingual Plane characters are kept (variants outside it
    are passed over): one UTF-16 code unit becomes one code unit, so a conversion never
    changes a text's length.
  - Some Simplified characters list themselves among their Traditional variants because
    they are also Traditional characters in their own right (U+4F53 lists U+4F53 and
    U+9AD4; U+51FA lists U+51FA and U+9F63). Taking the first other variant would turn
    everyday characters into rare ones (U+51FA into U+9F63), so such a character is
    weighed against its variants by `kFrequency` (1 most frequent, missing counts as 6):
    it maps to the first of the most frequent other variants unless it is itself more
    frequent than all of them, or as frequent and a Big5 character (`kBigFive`), in
    which case it keeps no entry and stays as it is. U+4F53 thus becomes U+9AD4 and
    U+51FA stays.
  - A character whose only variant is itself keeps no entry.
  - FORCED_TRADITIONAL lists the few characters where the weighing keeps the wrong form
    for the texts the service shows (U+4F59 in "remaining days" and "balance" is U+9918).
"""
import bz2
import os
import re
import sys

DEFAULT_FOLDER = "/usr/share/unicode"
CODE_POINT = re.compile(r"U\+([0-9A-F]{4,6})")
MISSING_FREQUENCY = 6
FORCED_TRADITIONAL = {0x4F59: 0x9918}


def is_bmp_character(cp):
    return cp <= 0xFFFF and not 0xD800 <= cp <= 0xDFFF


def unihan_rows(folder, name):
    """Yields (code point, field, value) of one Unihan file; also returns its version."""
    with bz2.open(os.path.join(folder, name), "rt", encoding="utf-8") as source:
        for line in source:
            if line.startswith("#"):
                found = re.match(r"#\s*Unicode version:\s*(\S+)", line)
                if found:
                    yield None, "version", found.group(1)
                continue
            parts = line.rstrip("\n").split("\t")
            found = CODE_POINT.fullmatch(parts[0]) if len(parts) == 3 else None
            if found:
                yield int(found.group(1), 16), parts[1], parts[2]


def read_field(folder, name, field):
    return {cp: value for cp, key, value in unihan_rows(folder, name) if key == field}


def choose_traditional(character, others, frequency, big5):
    if character not in others[1]:
        return others[0][0]
    score = lambda cp: frequency.get(cp, MISSING_FREQUENCY)
    best = min(score(v) for v in others[0])
    own = score(character)
    if own < best or (own == best and character in big5):
        return None
    return next(v for v in others[0] if score(v) == best)


def build_tables(folder):
    version = "unknown"
    variants = {"kTraditionalVariant": {}, "kSimplifiedVariant": {}}
    for cp, field, value in unihan_rows(folder, "Unihan_Variants.txt.bz2"):
        if field == "version":
            version = value
        elif field in variants and is_bmp_character(cp):
            listed = [int(v, 16) for v in CODE_POINT.findall(value)]
            others = [v for v in listed if v != cp and is_bmp_character(v)]
            if others:
                variants[field][cp] = (others, listed)
    frequency = {cp: int(v) for cp, v in
                 read_field(folder, "Unihan_DictionaryLikeData.txt.bz2", "kFrequency").items()}
    big5 = set(read_field(folder, "Unihan_OtherMappings.txt.bz2", "kBigFive"))

    to_traditional = {}
    for cp, (others, listed) in variants["kTraditionalVariant"].items():
        target = choose_traditional(cp, (others, listed), frequency, big5)
        if target is not None:
            to_traditional[cp] = target
    to_traditional.update(FORCED_TRADITIONAL)
    to_simplified = {cp: others[0] for cp, (others, _) in variants["kSimplifiedVariant"].items()}
    return version, to_traditional, to_simplified


def write_table(out, name, table):
    out.write(f"constexpr CharPair {name}[] = {{\n")
    items = sorted(table.items())
    for start in range(0, len(items), 5):
        row = ", ".join(f"{{0x{a:04X}, 0x{b:04X}}}" for a, b in items[start:start + 5])
        out.write(f"    {row},\n")
    out.write("};\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FOLDER
    version, to_traditional, to_simplified = build_tables(folder)
    out = sys.stdout
    out.write(
        "// Generated by tools/unihan/GenerateChineseVariants.py from the Unihan data of\n"
        f"// Unicode {version}. Do not edit; run the generator again instead.\n"
        "#include \"core/l10n/ChineseVariantTable.h\"\n\n"
        "namespace dezor {\n\nnamespace {\n\n")
    write_table(out, "kToTraditional", to_traditional)
    out.write("\n")
    write_table(out, "kToSimplified", to_simplified)
    out.write(
        "\n}  // namespace\n\n"
        "std::span<const CharPair> SimplifiedToTraditionalPairs() { return kToTraditional; }\n\n"
        "std::span<const CharPair> TraditionalToSimplifiedPairs() { return kToSimplified; }\n\n"
        "}  // namespace dezor\n")


if __name__ == "__main__":
    main()
