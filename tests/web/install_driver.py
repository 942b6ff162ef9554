# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Installs the page's browser driver, puppeteer-core as package-lock.json pins it, once into
the shared cache under the lock file's hash (other runs wait on the cache's lock meanwhile),
and writes what came of it to STATE for the page's cases: "installed FOLDER", or "SKIPPED:
reason" where the npm registry cannot be reached (the skip rule: a source that cannot be
had), or "FAILED: reason". Exits 0, 77 or 1 accordingly.

    install_driver.py STATE
"""
import fcntl
import hashlib
import os
import pathlib
import re
import shutil
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "session"))
from skips import SKIP_CODE  # noqa: E402 (the session room's rule, after its folder is on the path)

# npm's codes for a registry it cannot reach: the name not found, no route, refused, timed
# out, or a certificate it cannot verify (a machine whose traffic passes a proxy of its own).
UNREACHABLE = re.compile(r"\b(ENOTFOUND|EAI_AGAIN|ENETUNREACH|EHOSTUNREACH|ECONNREFUSED|ECONNRESET|ETIMEDOUT|"
                         r"SELF_SIGNED_CERT_IN_CHAIN|UNABLE_TO_GET_ISSUER_CERT_LOCALLY|UNABLE_TO_VERIFY_LEAF_SIGNATURE|"
                         r"CERT_HAS_EXPIRED|DEPTH_ZERO_SELF_SIGNED_CERT)\b")


def install():
    if shutil.which("npm") is None or shutil.which("node") is None:
        return SKIP_CODE, "SKIPPED: npm is not installed"
    lock = (HERE / "package-lock.json").read_bytes()
    cache = pathlib.Path(os.environ.get("BALLTHROW_CACHE") or
                         pathlib.Path(os.environ.get("XDG_CACHE_HOME") or pathlib.Path.home() / ".cache") / "ballthrow")
    folder = cache / "npm" / hashlib.sha256(lock).hexdigest()[:16]
    folder.parent.mkdir(parents=True, exist_ok=True)
    with open(cache / "npm" / "lock", "w") as held:
        fcntl.flock(held, fcntl.LOCK_EX)
        if not (folder / "installed").exists():
            shutil.rmtree(folder, ignore_errors=True)
            folder.mkdir()
            for name in ("package.json", "package-lock.json"):
                shutil.copy(HERE / name, folder / name)
            done = subprocess.run(["npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund"], cwd=folder,
                                  capture_output=True, text=True, timeout=600)
            said = done.stdout + done.stderr
            if done.returncode != 0:
                shutil.rmtree(folder, ignore_errors=True)
                code = UNREACHABLE.search(said)
                if code:
                    return SKIP_CODE, "SKIPPED: puppeteer-core cannot be had: the npm registry cannot be reached (npm: %s)" % code.group(1)
                return 1, "FAILED: npm ci failed: " + " ".join(said.split())[-2000:]
            (folder / "installed").write_text("")
    return 0, "installed " + str(folder / "node_modules")


def main(arguments):
    if len(arguments) != 1:
        sys.exit(__doc__.rsplit("\n\n", 1)[1])
    state = pathlib.Path(arguments[0])
    state.parent.mkdir(parents=True, exist_ok=True)
    state.unlink(missing_ok=True)
    code, said = install()
    state.write_text(said + "\n")
    print(said, flush=True)
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
