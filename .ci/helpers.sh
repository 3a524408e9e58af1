# Sourced by .ci/run and .ci/debian-13: what both need.

# Fails unless the program given answers 2 10 as it should.
expect_answer() {
  local answer
  answer="$(printf '2 10\n' | "$1")"
  if [[ "$answer" != "Base: Esponente: Potenza = 1024" ]]; then
    echo "$1 answers '$answer' to 2 10" >&2
    exit 1
  fi
}

# A control: fails unless the command given after the pattern fails, with
# output that matches the pattern, as a check must on an input it exists to
# reject.
must_reject() {
  local pattern="$1" output status=0
  shift
  if [[ -z "$pattern" ]]; then
    echo "must_reject needs the pattern of the output it expects: $*" >&2
    exit 1
  fi
  output="$("$@" 2>&1)" || status=$?
  if ((status == 0)) || ! grep -qE "$pattern" <<<"$output"; then
    printf 'A check passed an input it must reject (status %s): %s\n%s\n' "$status" "$*" "$output" >&2
    exit 1
  fi
}

# The passing form of a command that must_reject holds to the pattern
# given: runs the command after the pattern, showing its output as it comes,
# and fails if the command fails or if its output matches the pattern, so
# that the pattern is shown to tell the two forms apart.
passes_without() {
  local pattern="$1" log status=0
  shift
  log="$(mktemp)"
  { "$@" 2>&1 | tee "$log"; status="${PIPESTATUS[0]}"; } || true
  if ((status != 0)); then
    rm -f "$log"
    printf 'The passing form of a control failed (status %s): %s\n' "$status" "$*" >&2
    exit 1
  fi
  if grep -qE "$pattern" "$log"; then
    rm -f "$log"
    printf "A control's pattern '%s' matches the output of its passing form: %s\n" "$pattern" "$*" >&2
    exit 1
  fi
  rm -f "$log"
}

# The README's install lines, one a line, exactly as written there: each
# begins with apt-get update, as a new machine has no package lists, and
# names its packages. Fails if the README names a package to install in any
# other way.
readme_install_lines() {
  local lines
  lines="$(grep -E '^apt-get update && apt-get install [a-z0-9+. -]+$' README.md)"
  if [[ -z "$lines" ]]; then
    echo "README.md has no install line of the form 'apt-get update && apt-get install ...'" >&2
    return 1
  fi
  if grep -E 'apt-get install' README.md | grep -vqE '^apt-get update && apt-get install [a-z0-9+. -]+$'; then
    echo "README.md names packages to install other than on a line 'apt-get update && apt-get install ...'" >&2
    return 1
  fi
  printf '%s\n' "$lines"
}

# Runs each of the install lines in the file given, with the command after
# it in front (chroot into a root, say), each question answered yes as a
# user would.
run_install_lines() {
  local lines="$1" line
  shift
  while read -r line; do
    "$@" bash -c "$line" < <(yes)
  done <"$lines"
}

# Installs what is missing of the packages given, with one apt-get update.
install_missing() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if ((${#missing[@]} > 0)); then
    DEBIAN_FRONTEND=noninteractive apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# The platforms, by their files of facts, that the table of platforms in
# the file given (BUILDING.md) has no row for, one a line.
platforms_without_rows() {
  local facts platform
  for facts in cmake/platforms/*.cmake; do
    platform="$(basename "$facts" .cmake)"
    if ! grep -qE "^\| [^|]+ \| \`$platform\` +\|" "$1"; then
      echo "$platform"
    fi
  done
}

# The helpers above, each shown an input it must reject and one it must
# pass, before anything is built on their word.
check_helpers() {
  local scratch status
  scratch="$(mktemp -d)"
  # must_reject passes a command that fails with the output asked for...
  (must_reject "expected words" bash -c 'echo "the expected words"; exit 1') 2>/dev/null
  # ...and fails one that passes, and one that fails with other output.
  status=0
  (must_reject "expected words" bash -c 'echo "the expected words"') 2>/dev/null || status=$?
  if ((status == 0)); then
    echo "must_reject passed a command that succeeds" >&2
    exit 1
  fi
  status=0
  (must_reject "expected words" bash -c 'echo "other words"; exit 1') 2>/dev/null || status=$?
  if ((status == 0)); then
    echo "must_reject passed a command that fails with other output" >&2
    exit 1
  fi
  status=0
  (must_reject "" bash -c 'exit 1') 2>/dev/null || status=$?
  if ((status == 0)); then
    echo "must_reject passed a command with no pattern to hold its output to" >&2
    exit 1
  fi
  # passes_without passes a command that passes without the pattern, and
  # fails one whose output has it, and one that fails.
  (passes_without "expected words" bash -c 'echo "other words"') >/dev/null
  status=0
  (passes_without "expected words" bash -c 'echo "the expected words"') >/dev/null 2>&1 || status=$?
  if ((status == 0)); then
    echo "passes_without passed a command whose output has the pattern" >&2
    exit 1
  fi
  status=0
  (passes_without "expected words" bash -c 'echo "other words"; exit 1') >/dev/null 2>&1 || status=$?
  if ((status == 0)); then
    echo "passes_without passed a command that fails" >&2
    exit 1
  fi
  # The row check finds the row that a table lacks, where the platform is
  # still named elsewhere.
  grep -v '`mipsel`' BUILDING.md >"$scratch/BUILDING.md"
  echo "mipsel, named outside the table" >>"$scratch/BUILDING.md"
  if [[ -n "$(platforms_without_rows BUILDING.md)" || "$(platforms_without_rows "$scratch/BUILDING.md")" != mipsel ]]; then
    echo "the check of BUILDING.md's table of platforms does not find a missing row" >&2
    exit 1
  fi
  rm -rf "$scratch"
}
