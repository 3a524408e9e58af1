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
  output="$("$@" 2>&1)" || status=$?
  if ((status == 0)) || ! grep -qE "$pattern" <<<"$output"; then
    printf 'A check passed an input it must reject (status %s): %s\n%s\n' "$status" "$*" "$output" >&2
    exit 1
  fi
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
