#!/usr/bin/env bash
# REFERENCE.md, the method reference of the release archive, made from the
# README so that the two never disagree:
#
#   tools/reference.sh [README]     writes it to stdout (README.md by default)
#
# It is the README's sections "What it is", "Use from the host's language",
# "Behaviour" and "The methods" (each with its ### parts: every class's table
# of that section, the pattern language, reading amounts), whole and in the
# README's order, after a heading with the version and a note on the
# examples. Two things change, for a file read where only the archive is:
#
#  - each ```console block, an example of the test harness that the source
#    tree holds and the archive does not, gets the line "*Through the test
#    harness:*" before it, which the note at the head explains;
#  - a link to a heading of the reference stays, one to a heading of the
#    Install section goes to INSTALL.md beside it, and any other link (to a
#    section left out, to a file of the source tree) becomes its bare text.
#
# The bytes depend on the README and the version alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readme="${1:-$root/README.md}"
version="$("$root/tools/version.sh")"
# Byte-wise and with ASCII case folding, whatever the caller's locale.
export LC_ALL=C

cat <<EOF
# LocalePlugin $version reference

What LocalePlugin $version adds to the host's language and how it behaves:
every method of its classes with what it answers, the pattern language, how
amounts are read and how they are rounded. \`INSTALL.md\` says how to
install it, \`CHANGELOG.md\` what each version changed.

The examples marked *Through the test harness* are sessions of the harness
the plug-in is tested with, a stand-in for the host that is part of its
source tree, not of this archive. Each \`$\` line runs it: the locale
variables before it (\`LC_ALL\`, \`LANG\`, \`LC_MONETARY\`) are the user's
settings on Linux, \`--windows\` runs the 32-bit DLL under Wine, and the
arguments after it are the lines of one session: calls written as in the
host's language, and instances made with \`New\`. The lines under it are
what the calls answer, one line each, or the message for a call it
refuses.

EOF

awk '
  # The anchor of a heading, as Markdown renderers make it.
  function slug(text) {
    text = tolower(text)
    gsub(/[^a-z0-9 _-]/, "", text)
    gsub(/ /, "-", text)
    return text
  }
  function heading_text(line) {
    sub(/^#+ +/, "", line)
    return line
  }
  # The line with each link rewritten for the reference.
  function links(line,    out, link, text, target, anchor) {
    out = ""
    while (match(line, /\[[^]]*\]\([^)]*\)/)) {
      link = substr(line, RSTART, RLENGTH)
      out = out substr(line, 1, RSTART - 1)
      line = substr(line, RSTART + RLENGTH)
      text = link
      sub(/\]\(.*/, "", text)
      text = substr(text, 2)
      target = link
      sub(/^\[[^]]*\]\(/, "", target)
      sub(/\)$/, "", target)
      if (target ~ /^https?:/) {
        out = out link
      } else if (target ~ /^#/) {
        anchor = substr(target, 2)
        if (place[anchor] == "reference") out = out link
        else if (place[anchor] == "install") out = out "[" text "](INSTALL.md" target ")"
        else out = out text
      } else {
        out = out text
      }
    }
    return out line
  }
  BEGIN {
    keep["What it is"] = 1
    keep["Use from the host'"'"'s language"] = 1
    keep["Behaviour"] = 1
    keep["The methods"] = 1
  }
  FNR == 1 { pass++; fence = 0; section = "" }
  # A fence opens or closes a code block, where no line is a heading.
  /^ *```/ { fenced = 1 }
  !/^ *```/ { fenced = 0 }
  {
    if (!fence && /^## /) {
      name = heading_text($0)
      section = (name in keep) ? "reference" : (name == "Install" ? "install" : "")
    }
  }
  pass == 1 {
    if (!fence && /^##+ / && section != "") place[slug(heading_text($0))] = section
    if (fenced) fence = !fence
    next
  }
  section == "reference" {
    if (!fence && match($0, /^ *```console$/)) {
      indent = substr($0, 1, RLENGTH - length("```console"))
      print indent "*Through the test harness:*"
      print ""
    }
    print (fence ? $0 : links($0))
  }
  { if (fenced) fence = !fence }
' "$readme" "$readme"
