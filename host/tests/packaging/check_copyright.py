"""Reads a package's copyright file as Debian's own parser (python3-debian) reads the
machine-readable format, strictly, and checks what it says: the product's name; the
stanza for every file, with each holder of LICENSE and LICENSE's terms word for word; and
a stanza for each package compiled into the page (the front-end build's list), with its
licence text word for word. Prints one line and ends with status 1 on the first fault.

Usage: check_copyright.py <copyright> <LICENSE> <the front end's notices> <product name>
"""

import json
import re
import sys

from debian.copyright import Copyright


def fail(message):
    print(message)
    sys.exit(1)


def licence_parts(path):
    """The holders of every "Copyright (c)" line and the terms after the last of them."""
    lines = open(path, encoding="utf-8").read().splitlines()
    holders, terms = [], None
    for number, line in enumerate(lines):
        found = re.match(r"Copyright \([cC]\) +(.*\S)", line)
        if found:
            holders.append(found.group(1))
        elif holders and line.strip():
            terms = "\n".join(lines[number:]).strip()
            break
    return holders, terms


def same_text(written, expected):
    # Trailing spaces cannot be told apart in the format, nor leading and trailing lines.
    def tidy(text):
        return "\n".join(line.rstrip() for line in text.strip().splitlines())
    return tidy(written) == tidy(expected)


copyright_path, licence_path, notices_path, product = sys.argv[1:]
try:
    with open(copyright_path, encoding="utf-8") as file:
        parsed = Copyright(file, strict=True)
except Exception as error:  # the parser's own errors have no common base class
    fail(f"{copyright_path} is not in Debian's machine-readable format: {error}")

if parsed.header.upstream_name != product:
    fail(f"Upstream-Name is {parsed.header.upstream_name!r}, expected {product!r}")

stanzas = {stanza.files: stanza for stanza in parsed.all_files_paragraphs()}
holders, terms = licence_parts(licence_path)
own = stanzas.get(("*",))
if own is None:
    fail("no Files: * stanza")
written_holders = [line.strip() for line in own.copyright.splitlines() if line.strip()]
if written_holders != holders:
    fail(f"Files: * names the holders {written_holders}, LICENSE {holders}")
if own.license.synopsis != "Expat" or not same_text(own.license.text, terms):
    fail(f"Files: * is under {own.license.synopsis!r} with a text that is not LICENSE's terms")

notices = json.load(open(notices_path, encoding="utf-8"))
names = [notice["name"] for notice in notices]
if "react" not in names:
    fail(f"the front end's notices name no React: {names}")
for notice in notices:
    stanza = stanzas.get((f"node_modules/{notice['name']}/*",))
    if stanza is None:
        fail(f"no stanza for {notice['name']}, which the page is built with")
    if not stanza.license.synopsis or not same_text(stanza.license.text, notice["text"]):
        fail(f"the stanza of {notice['name']} does not carry its licence text")
    if not stanza.copyright.strip():
        fail(f"the stanza of {notice['name']} names no holder")

print(f"{len(stanzas)} stanzas: the product's and {', '.join(names)}")
