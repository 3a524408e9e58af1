# Sourced by .ci/run and .ci/jobs: what both need. No helper reads a pipe
# whose writer it may leave behind: a reader that stops early (grep -q, say)
# can kill the writer with SIGPIPE, which pipefail turns into the
# pipeline's failure, by chance.

# The patterns of the controls' outputs, which must_reject holds a check
# to, and passes_without the check's passing form to.
failing_default_workflow="the default workflow fails"
no_emulated_cpu="No emulated CPU tests the choice of copy"
glibc_hiding="The build tests glibc hiding"
different_packages="control/source-root/build-packages/packages/power"

# Runs the command given as root in the Debian 13 root folder that
# DEBIAN_13_ROOT names, with the environment that CI gives its jobs.
in_debian_13_root() {
  chroot "$DEBIAN_13_ROOT" env -u DEBIAN_13_ROOT DEBIAN_FRONTEND=noninteractive \
    CTEST_PARALLEL_LEVEL="$CTEST_PARALLEL_LEVEL" CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL" \
    SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" "$@"
}

# Fails unless the command given answers 2 10 as the program should, with
# status 0.
expect_answer() {
  local answer status=0
  answer="$(printf '2 10\n' | "$@")" || status=$?
  if [[ "$answer" != "Base: Esponente: Potenza = 1024" ]] || ((status != 0)); then
    echo "$* answers '$answer' to 2 10, with status $status" >&2
    exit 1
  fi
}

# Whether the text given holds a line that matches the extended pattern
# given; `grep -q` reads no further than that line, so it is given the text
# whole, on its standard input, and not through a pipe.
holds_line() {
  grep -qE -- "$2" <<<"$1"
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
  if ((status == 0)) || ! holds_line "$output" "$pattern"; then
    printf 'A check passed an input it must reject (status %s): %s\n%s\n' "$status" "$*" "$output" >&2
    exit 1
  fi
}

# The passing form of a command that must_reject holds to the pattern
# given: runs the command after the pattern and shows its output, and fails
# if the command fails or if its output matches the pattern, so that the
# pattern is shown to tell the two forms apart.
passes_without() {
  local pattern="$1" output status=0
  shift
  output="$("$@" 2>&1)" || status=$?
  printf '%s\n' "$output"
  if ((status != 0)); then
    printf 'The passing form of a control failed (status %s): %s\n' "$status" "$*" >&2
    exit 1
  fi
  if holds_line "$output" "$pattern"; then
    printf "A control's pattern '%s' matches the output of its passing form: %s\n" "$pattern" "$*" >&2
    exit 1
  fi
}

# The README's install lines (of the file given, README.md unless another
# is), one a line, exactly as written there: each begins with apt-get
# update, as a new machine has no package lists, and names its packages.
# Fails if the README names a package to install in any other way.
readme_install_lines() {
  local form='^apt-get update && apt-get install [a-z0-9+. -]+$' line lines=()
  while IFS= read -r line; do
    if [[ "$line" =~ $form ]]; then
      lines+=("$line")
    elif [[ "$line" == *"apt-get install"* ]]; then
      echo "${1:-README.md} names packages to install other than on a line 'apt-get update && apt-get install ...': $line" >&2
      return 1
    fi
  done <"${1:-README.md}"
  if ((${#lines[@]} == 0)); then
    echo "${1:-README.md} has no install line of the form 'apt-get update && apt-get install ...'" >&2
    return 1
  fi
  printf '%s\n' "${lines[@]}"
}

# The fenced `sh` block of the file given whose first line is '# NAME', as
# written there, comment line included; fails where the file has none.
document_recipe() {
  local file="$1" name="$2" block
  block="$(awk -v name="# $name" '
    /^```sh$/ { inside = 1; first = 1; next }
    /^```$/ { if (taken) exit; inside = 0; next }
    inside && first { first = 0; taken = ($0 == name) }
    inside && taken { print }' "$file")"
  if [[ -z "$block" ]]; then
    echo "$file has no recipe '$name': a block of sh whose first line is '# $name'" >&2
    return 1
  fi
  printf '%s\n' "$block"
}

# The GNU triplets of the cross platforms' compilers, one a line, as each
# Linux toolchain file names it (its Debian package is g++-TRIPLET).
cross_triplets() {
  local toolchain triplet
  for toolchain in $(grep -l 'debian-linux.cmake' cmake/toolchains/*.cmake); do
    triplet="$(sed -n 's/^set(triplet \([a-z0-9_]*-[a-z0-9_-]*\))$/\1/p' "$toolchain")"
    if [[ -z "$triplet" ]]; then
      echo "$toolchain names no GNU triplet, so no cross compiler to install" >&2
      return 1
    fi
    echo "$triplet"
  done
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
    if [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]]; then
      missing+=("$package")
    fi
  done
  if ((${#missing[@]} > 0)); then
    DEBIAN_FRONTEND=noninteractive apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# The platforms, by their files of facts, that the table of platforms in
# the file given (BUILDING.md) has no row for, one a line: a row names the
# platform in its second column.
platforms_without_rows() {
  local facts platform table
  table="$(<"$1")"
  for facts in cmake/platforms/*.cmake; do
    platform="$(basename "$facts" .cmake)"
    if ! holds_line "$table" "^\| [^|]+ \| \`$platform\` +\|"; then
      echo "$platform"
    fi
  done
}

# The package lists in the root folder given, one a line: a new machine
# has none.
package_lists_in() {
  find "$1/var/lib/apt/lists" -type f -name '*Packages*'
}

# One case of check_helpers: the command given, a helper with its
# arguments, must pass or fail as the first word says.
helper_case() {
  local expected="$1" status=0 outcome=passes
  shift
  ("$@") >/dev/null 2>&1 || status=$?
  if ((status != 0)); then
    outcome=fails
  fi
  if [[ "$outcome" != "$expected" ]]; then
    echo "CI's helper $outcome where it $expected: $*" >&2
    exit 1
  fi
}

# The helpers above, each shown inputs it must reject and inputs it must
# pass, before anything is built on their word: one table, one loop.
check_helpers() {
  local scratch row expected helper pattern command
  scratch="$(mktemp -d)"
  # Each row: passes or fails, the helper, its pattern, the command it
  # is given (run by bash -c).
  local rows=(
    "passes|must_reject|expected words|echo 'the expected words'; exit 1"
    "fails|must_reject|expected words|echo 'the expected words'"
    "fails|must_reject|expected words|echo 'other words'; exit 1"
    "fails|must_reject||exit 1"
    "passes|passes_without|expected words|echo 'other words'"
    "fails|passes_without|expected words|echo 'the expected words'"
    "fails|passes_without|expected words|echo 'other words'; exit 1"
    "passes|expect_answer||cat >/dev/null; echo 'Base: Esponente: Potenza = 1024'"
    "fails|expect_answer||cat >/dev/null; echo 'Base: Esponente: Potenza = 11024'"
    "fails|expect_answer||cat >/dev/null; echo 'Potenza = 1024'"
    "fails|expect_answer||cat >/dev/null; echo 'Base: Esponente: Potenza = 1024'; exit 1"
    "passes|readme_install_lines|$scratch/install-lines-good|"
    "fails|readme_install_lines|$scratch/install-lines-other|"
  )
  printf '%s\n' 'apt-get update && apt-get install g++ cmake' >"$scratch/install-lines-good"
  printf '%s\n' 'apt-get update && apt-get install g++ cmake' 'apt-get install valgrind' \
    >"$scratch/install-lines-other"
  for row in "${rows[@]}"; do
    IFS='|' read -r expected helper pattern command <<<"$row"
    case "$helper" in
      expect_answer) helper_case "$expected" expect_answer bash -c "$command" ;;
      readme_install_lines) helper_case "$expected" readme_install_lines "$pattern" ;;
      *) helper_case "$expected" "$helper" "$pattern" bash -c "$command" ;;
    esac
  done
  # The search for package lists finds one, and none in an empty folder.
  mkdir -p "$scratch/root/var/lib/apt/lists/partial"
  if [[ -n "$(package_lists_in "$scratch/root")" ]]; then
    echo "the search for package lists finds one in an empty folder" >&2
    exit 1
  fi
  touch "$scratch/root/var/lib/apt/lists/deb.debian.org_debian_dists_trixie_main_binary-amd64_Packages"
  if [[ -z "$(package_lists_in "$scratch/root")" ]]; then
    echo "the search for package lists does not find one" >&2
    exit 1
  fi
  # The row check finds a row that the table lacks, where the platform is
  # still named elsewhere, in backticks too, and nothing where none lacks.
  local table
  table="$(<BUILDING.md)"
  printf '%s\n' "${table//\`mipsel\` /\`mipsel-named-otherwise\` }" \
    "mipsel, named outside the table as \`mipsel\`" "| Linux MIPS | \`mips\` | \`mipsel\` |" >"$scratch/BUILDING.md"
  if [[ -n "$(platforms_without_rows BUILDING.md)" || "$(platforms_without_rows "$scratch/BUILDING.md")" != mipsel ]]; then
    echo "the check of BUILDING.md's table of platforms does not find a missing row" >&2
    exit 1
  fi
  rm -rf "$scratch"
}
