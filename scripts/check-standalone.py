#!/usr/bin/env python3
"""Compiles .cpp files of the unity batches alone (-fsyntax-only), each with its batch's own command.

A file of a unity batch also sees what the files before it included and declared, so a file that
leaves out an include it needs still builds there. This check shows it: each file is compiled alone,
with the flags of its batch, and every file that fails is printed with the compiler's first lines.

Usage: check-standalone.py <build folder> [--all] [--window HOURS] [--jobs N]

Compiling every file alone costs about as much CPU as the whole unity build, so by default only the files
that recent work can have touched are compiled: every .cpp that changed, or that includes (through the
project's own headers, read as text) a header that changed, between the working tree and the newest
commit on the first-parent line that is at least --window hours (default 6) older than HEAD. Older work
has passed this check before it landed. --all compiles every file.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

ERROR_LINES = 40
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
UNITY_SOURCE = re.compile(r'^#include "([^"]+\.cpp)"', re.M)


def git(root, *args):
    return subprocess.run(["git", "-C", root, *args], check=True, capture_output=True,
                          text=True).stdout


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        return file.read()


def standalone_commands(build):
    """(source, command, folder) for each .cpp of each unity batch in the build."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as file:
        entries = json.load(file)
    commands = []
    for entry in entries:
        if "/Unity/unity_" not in entry["file"]:
            continue
        words = shlex.split(entry["command"])
        for flag in ("-o", "-c"):
            at = words.index(flag)
            del words[at:at + 2]
        for source in UNITY_SOURCE.findall(read_text(entry["file"])):
            commands.append((source, words + ["-fsyntax-only", source], entry["directory"]))
    return commands


def window_base(root, hours):
    """The newest first-parent ancestor of HEAD committed at least <hours> before HEAD, or None."""
    head_time = int(git(root, "log", "-1", "--format=%ct", "HEAD"))
    before = head_time - int(hours * 3600)
    base = git(root, "rev-list", "--first-parent", "-1", f"--before={before}", "HEAD").strip()
    return base or None


def project_includes(root, files):
    """Each project file's quoted includes that name a file of the tree (from the root or beside it)."""
    includes = {}
    for name in files:
        found = set()
        for header in INCLUDE.findall(read_text(os.path.join(root, name))):
            for candidate in (header, os.path.join(os.path.dirname(name), header)):
                candidate = os.path.normpath(candidate)
                if candidate in files:
                    found.add(candidate)
                    break
        includes[name] = found
    return includes


def touched_sources(root, base):
    """The absolute paths of the .cpp files that changed since <base> or include a file that did."""
    listed = git(root, "ls-files", "--cached", "--others", "--exclude-standard", "*.cpp", "*.h")
    files = {name for name in listed.split() if os.path.isfile(os.path.join(root, name))}
    changed = set(git(root, "diff", "--name-only", base).split()) | set(
        git(root, "ls-files", "--others", "--exclude-standard").split())
    includers = {}
    for name, headers in project_includes(root, files).items():
        for header in headers:
            includers.setdefault(header, set()).add(name)
    touched = changed & files
    waiting = list(touched)
    while waiting:
        for includer in includers.get(waiting.pop(), ()):
            if includer not in touched:
                touched.add(includer)
                waiting.append(includer)
    return {os.path.join(root, name) for name in touched if name.endswith(".cpp")}


def compile_alone(job):
    source, command, folder = job
    result = subprocess.run(command, cwd=folder, capture_output=True, text=True)
    return source, result.returncode, result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--window", type=float, default=6)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    options = parser.parse_args()
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    jobs = standalone_commands(options.build)
    scope = "every file of the unity batches"
    if not options.all:
        base = window_base(root, options.window)
        if base:
            touched = touched_sources(root, base)
            jobs = [job for job in jobs if os.path.realpath(job[0]) in touched]
            scope = f"the files touched since {base[:12]}"
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max(1, options.jobs)) as pool:
        for source, status, errors in pool.map(compile_alone, jobs):
            if status != 0:
                failed += 1
                print(f"== {os.path.relpath(source, root)} does not compile alone:")
                print("\n".join(errors.splitlines()[:ERROR_LINES]))
    print(f"check-standalone: compiled {len(jobs)} files alone ({scope}), {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
