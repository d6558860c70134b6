#!/usr/bin/env python3
"""Compiles files of the unity batches alone (-fsyntax-only), each with its batch's own command.

A file of a unity batch also sees what the files before it included and declared, so a file that
leaves out an include it needs still builds there. This check shows it: each file is compiled alone,
with the flags of its batch (a header with those of a batch's .cpp beside it), and every file that
fails is printed with the compiler's first lines.

Usage: check-standalone.py <build folder> [--all] [--window HOURS] [--jobs N]

Compiling every .cpp alone costs more CPU than the whole unity build, so by default only what recent
work can have broken is compiled: every .cpp and header that changed, and every .cpp that includes
(through the project's own headers, read as text) a header that lost an include line, between the
working tree and the newest commit on the first-parent line that is at least --window hours (default
6) older than HEAD. Older work passed this check before it landed. --all compiles every .cpp.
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
REMOVED_INCLUDE = re.compile(r'^-\s*#\s*include\b')
UNITY_SOURCE = re.compile(r'^#include "([^"]+\.cpp)"', re.M)


def git(root, *args):
    return subprocess.run(["git", "-C", root, *args], check=True, capture_output=True,
                          text=True).stdout


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        return file.read()


def batch_commands(build):
    """{absolute .cpp path: (command without its input and output, folder)} for each file of each unity
    batch in the build, the command being its batch's."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as file:
        entries = json.load(file)
    commands = {}
    for entry in entries:
        if "/Unity/unity_" not in entry["file"]:
            continue
        words = shlex.split(entry["command"])
        for flag in ("-o", "-c"):
            at = words.index(flag)
            del words[at:at + 2]
        for source in UNITY_SOURCE.findall(read_text(entry["file"])):
            commands[os.path.realpath(source)] = (words + ["-fsyntax-only"], entry["directory"])
    return commands


def standalone_jobs(root, commands, names):
    """(name, command, folder, input) for each .cpp of a batch and each header among <names>, a header
    with the command of a batch's .cpp that includes it (else of one beside it: the flags its users
    give it), included by a file of one line on standard input."""
    headers = {name for name in names if name.endswith(".h")}
    command_for = {}
    for path, command in sorted(commands.items()):
        command_for.setdefault(os.path.dirname(path), command)
        for header in set(INCLUDE.findall(read_text(path))) & headers:
            command_for.setdefault(header, command)
    jobs = []
    for name in sorted(names):
        path = os.path.join(root, name)
        if name.endswith(".cpp") and path in commands:
            words, folder = commands[path]
            jobs.append((name, words + [path], folder, None))
        elif name in headers:
            command = command_for.get(name) or command_for.get(os.path.dirname(path))
            if command:
                words, folder = command
                jobs.append((name, words + ["-x", "c++", "-"], folder, f'#include "{name}"\n'))
    return jobs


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


def headers_losing_includes(root, base):
    """The headers whose difference from <base> removes an include line."""
    losing = set()
    header = None
    for line in git(root, "diff", "-U0", base, "--", "*.h").splitlines():
        if line.startswith("--- "):
            header = line[len("--- a/"):] if line.startswith("--- a/") else None
        elif header and line.startswith("-") and REMOVED_INCLUDE.match(line):
            losing.add(header)
    return losing


def touched_files(root, base):
    """The .cpp files and headers (relative names) to compile alone for the work since <base>.

    A header that changed is compiled alone. A .cpp is compiled alone when it changed, or when it
    includes (through the project's headers) a header that lost an include line since <base>: what it
    relied on may have come through that include. A header that only changed otherwise and compiles
    alone cannot take from its includers anything they saw before."""
    listed = git(root, "ls-files", "--cached", "--others", "--exclude-standard", "*.cpp", "*.h")
    files = {name for name in listed.split() if os.path.isfile(os.path.join(root, name))}
    changed = set(git(root, "diff", "--name-only", base).split()) | set(
        git(root, "ls-files", "--others", "--exclude-standard").split())
    includers = {}
    for name, headers in project_includes(root, files).items():
        for header in headers:
            includers.setdefault(header, set()).add(name)
    reached = headers_losing_includes(root, base) & files
    waiting = list(reached)
    while waiting:
        for includer in includers.get(waiting.pop(), ()):
            if includer not in reached:
                reached.add(includer)
                waiting.append(includer)
    return (changed & files) | {name for name in reached if name.endswith(".cpp")}


def compile_alone(job):
    name, command, folder, text = job
    result = subprocess.run(command, cwd=folder, input=text, capture_output=True, text=True)
    return name, result.returncode, result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--window", type=float, default=6)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    options = parser.parse_args()
    # The compilers take what CPU the tests beside them leave, so that tests waiting on deadlines keep pace.
    os.nice(10)
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    commands = batch_commands(options.build)
    base = None if options.all else window_base(root, options.window)
    if base:
        names = touched_files(root, base)
        scope = f"touched since {base[:12]}"
    else:
        names = {os.path.relpath(path, root) for path in commands}
        scope = "every file of the unity batches"
    jobs = standalone_jobs(root, commands, names)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max(1, options.jobs)) as pool:
        for name, status, errors in pool.map(compile_alone, jobs):
            if status != 0:
                failed += 1
                print(f"== {name} does not compile alone:")
                print("\n".join(errors.splitlines()[:ERROR_LINES]))
    print(f"check-standalone: compiled {len(jobs)} files alone ({scope}), {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
