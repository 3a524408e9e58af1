"""bench/README.md's table of the check's rows, and whether it is this run's."""

MARKDOWN_HEADER = "| preset | compiler | CPU models (LLVM's names) | copy | x its limit |"


def table_in(readme):
    """The lines of the table that `readme` shows, from its header to the first line after it
    that is no row."""
    lines = readme.read_text().splitlines()
    start = lines.index(MARKDOWN_HEADER) if MARKDOWN_HEADER in lines else len(lines)
    table = []
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        table.append(line)
    return table


def rows_by_build(rows):
    """The rows of a table by the build they are of, its first two cells: preset and compiler."""
    builds = {}
    for row in rows:
        builds.setdefault(tuple(row.split(" | ")[:2]), []).append(row)
    return builds


def stale_builds(readme_table, markdown):
    """The builds of this run whose rows `readme_table` does not show as this run gives them,
    and those of its builds that it shows no rows of, as it shows the preset built by another
    compiler (Debian 12's, say), whose rows this run cannot judge."""
    if readme_table[:2] != markdown[:2]:
        return ["the header"], []
    shown = rows_by_build(readme_table[2:])
    shown_presets = {preset for preset, _ in shown}
    stale, unjudged = [], []
    for build, rows in rows_by_build(markdown[2:]).items():
        name = " ".join(build).strip("| ")
        if build not in shown and build[0] in shown_presets:
            unjudged.append(name)
        elif shown.get(build) != rows:
            stale.append(name)
    return stale, unjudged
