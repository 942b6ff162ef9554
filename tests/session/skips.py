# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The skip rule of the Python checks, as shell/common.sh has it for bash: a check skips
only when a tool or a source cannot be had, and says which, "SKIPPED: reason", with exit
code 77 (CTest's SKIP_RETURN_CODE); a tool that is there but fails to start or to load
fails it. docs/testing.md lists the reasons.

A pytest run in which some cases skipped did not do all its work: it exits 77 too, unless
a case failed, and its SKIPPED line names each case that skipped and why, and how many
ran and passed (finish, called by conftest.py as the run ends).
"""
import importlib
import importlib.util
import shutil
import sys

SKIP_CODE = 77


def skip_run(reason):
    """Ends a script that cannot do its work for REASON (a tool or a source missing)."""
    print("SKIPPED: " + reason, flush=True)
    sys.exit(SKIP_CODE)


def need_pytest():
    """pytest, or the run skipped where it is not installed."""
    try:
        import pytest
    except ModuleNotFoundError:
        skip_run("pytest (python3-pytest) is not installed")
    return pytest


def need(*commands):
    """Skips the case unless each command is installed."""
    for command in commands:
        if shutil.which(command) is None:
            need_pytest().skip("%s is not installed" % command)


def need_module(name, package):
    """The module NAME; the case skips where it is not installed (Debian's PACKAGE), and fails
    where it is but does not load."""
    pytest = need_pytest()
    if importlib.util.find_spec(name) is None:
        pytest.skip("%s (%s) is not installed" % (name, package))
    try:
        return importlib.import_module(name)
    except Exception as e:  # noqa: BLE001 (whatever it raised, an installed module that does not load)
        pytest.fail("%s (%s) is installed but does not load: %r" % (name, package, e))


def summary(skipped, passed):
    """The SKIPPED line of a run: SKIPPED is [(case, reason)], PASSED how many cases passed."""
    by_reason = {}
    for case, reason in skipped:
        by_reason.setdefault(reason, []).append(case)
    said = "; ".join("%s (%s)" % (reason, ", ".join(cases)) for reason, cases in sorted(by_reason.items()))
    ran = "the other %d passed" % passed if passed else "none ran"
    return "SKIPPED: %d of %d cases: %s; %s" % (len(skipped), len(skipped) + passed, said, ran)


def finish(session, exitstatus):
    """At the end of a pytest run: the SKIPPED line where a case skipped, and exit code 77
    where nothing failed."""
    reporter = session.config.pluginmanager.get_plugin("terminalreporter")
    if reporter is None:
        return
    skipped = []
    for report in reporter.stats.get("skipped", []):
        reason = report.longrepr[-1] if isinstance(report.longrepr, tuple) else str(report.longrepr)
        skipped.append((report.nodeid.rsplit("::", 1)[-1], reason.removeprefix("Skipped: ")))
    if not skipped:
        return
    print("\n" + summary(skipped, len(reporter.stats.get("passed", []))), flush=True)
    if exitstatus == 0:
        session.exitstatus = SKIP_CODE
