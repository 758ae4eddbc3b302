#!/usr/bin/env python3
"""Writes what must be spelled out for each setting of engine/settings_list.h: its C declarations, its Java methods and
its row in the reference. With --check it writes nothing, and fails if one of those files is out of date."""

import re
import sys
import textwrap
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BEGIN = "Generated from engine/settings_list.h"
END = "End of the generated part"

ROW = re.compile(
    r'^// --- (?P<topic>.*)$|^VEMRAK_SETTING\((\d+), (\w+), (\w+), (\w+), (\(.*?\)|[^,]+), (\w+)(?:\("(\w+)"\))?, '
    r'(\w+), (\w+),((?:\s*"[^"]*")+)\)$',
    re.MULTILINE,
)

# The setter's argument, the setter's result and the getter's result, as in api/accessors.cpp.
C_TYPES = {
    "Switch": ("int32_t", "int32_t", "int16_t"),
    "WideSwitch": ("int32_t", "int32_t", "int32_t"),
    "Number": ("int16_t", "int16_t", "int16_t"),
    "WideNumber": ("int16_t", "int32_t", "int32_t"),
    "Int32": ("int32_t", "int32_t", "int32_t"),
    "Ratio": ("double", "double", "double"),
    "Text": ("const char*", "const char*", "const char*"),
}
FORMS = {"Int32": "32 bits", "Ratio": "32 bits", "Rectangle": "4 x 32 bits", "Text": "text", "LongText": "text",
         "OptionalText": "text", "Triple": "text"}
DEFAULTS = {'""': "empty", "std::nullopt": "NULL", "kWholeImage": "-1, -1, -1, -1"}


@dataclass
class Setting:
    topic: str
    number: str
    name: str
    per_block: bool
    form: str
    default: str
    keys: list
    accessors: str
    natives: str
    meaning: str


def read_settings():
    source = (ROOT / "engine/settings_list.h").read_text()
    settings = []
    for row in ROW.finditer(source):
        if row["topic"]:
            topic = row["topic"]
            continue
        _, number, name, home, form, default, key, other_key, accessors, natives, meaning = row.groups()
        keys = {"NoKey": [], "OwnKey": [name], "AlsoKey": [name, other_key], "OnlyKey": [other_key]}[key]
        default = DEFAULTS.get(default) or ",".join(re.findall(r"-?\d+", default))
        meaning = "".join(re.findall(r'"([^"]*)"', meaning))
        settings.append(Setting(topic, number, name, home == "Block", FORMS.get(form, "16 bits"), default, keys,
                                accessors, natives, meaning))
    if len(settings) != source.count("\nVEMRAK_SETTING("):
        sys.exit("engine/settings_list.h has a row that this script cannot read")
    return settings


def by_topic(settings):
    topics = {}
    for setting in settings:
        topics.setdefault(setting.topic, []).append(setting)
    return topics.items()


def comment(text, opening="/*"):
    if len(opening) + len(text) <= 112:
        return [f"    {opening} {text} */"]
    return [f"    {opening}", *(f"     * {line}" for line in textwrap.wrap(text, 113)), "     */"]


def c_numbers(settings):
    yield "enum VemrakProperty {"
    for topic, group in by_topic(settings):
        yield f"    /* -- {topic} -- */"
        yield ""
        for s in group:
            yield from comment(f"{s.meaning} [{s.form}{', per block' if s.per_block else ''}, default {s.default}]")
            yield f"    VEMRAK_PROPERTY_{s.name} = {s.number},"
        if group[-1] is not settings[-1]:
            yield ""
    yield "};"


def c_accessors(s):
    value, set_result, get_result = C_TYPES[s.accessors.removeprefix("Mt")]
    yield ""
    yield f"VEMRAK_API {get_result} mtGet{s.name}(VemrakSession session);"
    yield f"VEMRAK_API {set_result} mtSet{s.name}(VemrakSession session, {value} value);"
    if not s.accessors.startswith("Mt"):
        yield f"VEMRAK_API {get_result} vkGet{s.name}(void);"
        yield f"VEMRAK_API {set_result} vkSet{s.name}({value} value);"


def c_header(settings):
    yield from c_numbers(settings)
    for s in settings:
        if s.accessors != "None":
            yield from c_accessors(s)


def java_methods(settings):
    for s in settings:
        if s.natives == "None":
            continue
        kind = "String" if s.natives == "Text" else "int"
        yield from comment(f"{s.meaning} Default: {s.default}.", "/**")
        yield f"    public void set{s.name}({kind} value) {{ Set{s.name}(session(), value); }}"
        yield f"    public {kind} get{s.name}() {{ return Get{s.name}(session()); }}"
        yield f"    public static native {kind} Set{s.name}(long session, {kind} value);"
        yield f"    public static native {kind} Get{s.name}(long session);"
        yield ""


def reference(settings):
    for topic, group in by_topic(settings):
        yield from ["", f"## {topic}", "", "| Name | Number | XML key | Form | Held | Default | Named in | Meaning |"]
        yield "|---" * 8 + "|"
        for s in group:
            keys = ", ".join("name" if key == s.name else f"`{key}`" for key in s.keys) or "none"
            named = ["C (`mt`)" if s.accessors.startswith("Mt") else "C"] if s.accessors != "None" else []
            named += ["Java"] if s.natives != "None" else []
            cells = [f"`{s.name}`", s.number, keys, s.form, "block" if s.per_block else "session", s.default,
                     ", ".join(named), s.meaning.replace("*", "\\*")]
            yield f"| {' | '.join(cells)} |"
    yield ""


def with_generated_part(text, lines):
    """Replaces what stands between the line that holds BEGIN and the line that holds END."""
    first = text.index("\n", text.index(BEGIN)) + 1
    last = text.rindex("\n", 0, text.index(END)) + 1
    return text[:first] + "".join(line + "\n" for line in lines) + text[last:]


def main():
    settings = read_settings()
    outputs = {"include/vemrak/settings.h": c_header, "java/Vemrak/Barcode.java": java_methods,
               "docs/settings.md": reference}
    for name, generate in outputs.items():
        old = (ROOT / name).read_text()
        new = with_generated_part(old, generate(settings))
        if new == old:
            continue
        if "--check" in sys.argv:
            sys.exit(f"{name} is out of date: run scripts/generate_settings.py")
        (ROOT / name).write_text(new)


if __name__ == "__main__":
    main()
