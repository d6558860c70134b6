#!/usr/bin/env python3
"""Compiles files of the unity batches alone (-fsyntax-only), each with its batch's own command.

A file of a unity batch also sees what the files before it included and declared, so a file that
leaves out an include it needs still builds there. This check shows it: each file is compiled alone,
with the flags of its batch (a header with those of a batch's .cpp beside it), and every file that
fails is printed with the compiler's first lines.

Usage: check-standalone.py <build folder> [--all] [--slices N] [--recent-commits K] [--recent-files C]
                           [--jobs J]

Compiling every file alone costs several times the CPU of the whole unity build, so a run compiles a
bounded share of them, chosen from the history's shape alone, never from when work was committed:

- first, what recent work can have broken, at most C files (default 40), newest first: the files the
  working tree changed, those each of the last K first-parent commits (default 20) changed, newest
  first (a merge: what it brought), then each .cpp that includes, through the project's headers read as
  text, a header that lost an include line in that work;
- then one slice of every .cpp and header in turn: each file belongs to one of N slices (default 41,
  a prime) by a hash of its name, and the run takes the slice of HEAD's count of first-parent commits,
  modulo N. So any N consecutive first-parent commits take every slice once, and runs whose HEADs lie a
  constant number of commits apart take every slice within N runs.

--all compiles every file.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import zlib

ERROR_LINES = 40
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
REMOVED_INCLUDE = re.compile(r'^-\s*#\s*include\b')
# How many slices the rotation has, and how many files of recent work a run takes at most.
SLICES = 41
RECENT_FILES = 40
# The tree of no files: what the work of a history shorter than the commits looked at is compared with.
EMPTY_TREE = "4b825dc642cb6eb9a060e54bf8d69288fbee4904"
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


def project_files(root):
    """The .cpp files and headers of the tree (relative names), those not yet committed included."""
    listed = git(root, "ls-files", "--cached", "--others", "--exclude-standard", "*.cpp", "*.h")
    return {name for name in listed.split() if os.path.isfile(os.path.join(root, name))}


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
    """The headers whose difference from <base> to the working tree removes an include line."""
    losing = set()
    header = None
    for line in git(root, "diff", "-U0", base, "--", "*.h").splitlines():
        if line.startswith("--- "):
            header = line[len("--- a/"):] if line.startswith("--- a/") else None
        elif header and line.startswith("-") and REMOVED_INCLUDE.match(line):
            losing.add(header)
    return losing


def includers_of(root, tree, headers):
    """The .cpp files of <tree> that include one of <headers> through the project's headers."""
    includers = {}
    for name, included in project_includes(root, tree).items():
        for header in included:
            includers.setdefault(header, set()).add(name)
    reached = set(headers)
    waiting = list(reached)
    while waiting:
        for includer in includers.get(waiting.pop(), ()):
            if includer not in reached:
                reached.add(includer)
                waiting.append(includer)
    return sorted(name for name in reached if name.endswith(".cpp"))


def recent_work(root, tree, files, commits):
    """The files of <files> (those of the <tree> that the check can compile) that recent work can have
    broken, in the order the check takes them: those the working tree changed, those each of the last
    <commits> first-parent commits changed, newest first, then the .cpp files that include a header that
    lost an include line in that work."""
    changed = git(root, "diff", "--name-only", "HEAD").split() + git(
        root, "ls-files", "--others", "--exclude-standard").split()
    log = git(root, "log", "--first-parent", "--diff-merges=first-parent", "--name-only", "--format=",
              f"-n{commits}", "HEAD")
    changed += log.split()
    ancestors = git(root, "rev-list", "--first-parent", f"-n{commits + 1}", "HEAD").split()
    base = ancestors[commits] if len(ancestors) > commits else EMPTY_TREE
    losing = headers_losing_includes(root, base) & tree
    ordered = list(dict.fromkeys(changed)) + includers_of(root, tree, losing)
    return [name for name in dict.fromkeys(ordered) if name in files]


def slice_of(name, slices):
    """The slice of the rotation that the file <name> belongs to, whatever else the tree holds."""
    return zlib.crc32(name.encode()) % slices


def selection(files, recent, turn, slices, recent_files):
    """The files a run compiles alone: the first <recent_files> of <recent>, then those of <files> in the
    slice <turn> (HEAD's count of first-parent commits) modulo <slices>."""
    first = recent[:recent_files]
    taken = set(first)
    rotation = [name for name in sorted(files)
                if slice_of(name, slices) == turn % slices and name not in taken]
    return first + rotation


def compile_alone(job):
    name, command, folder, text = job
    result = subprocess.run(command, cwd=folder, input=text, capture_output=True, text=True)
    return name, result.returncode, result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--slices", type=int, default=SLICES)
    parser.add_argument("--recent-commits", type=int, default=20)
    parser.add_argument("--recent-files", type=int, default=RECENT_FILES)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    options = parser.parse_args()
    # The compilers take what CPU the tests beside them leave, so that tests waiting on deadlines keep pace.
    os.nice(10)
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    commands = batch_commands(options.build)
    tree = project_files(root)
    files = {job[0]: job for job in standalone_jobs(root, commands, tree)}
    if options.all:
        names = sorted(files)
        scope = "every file"
    else:
        recent = recent_work(root, tree, files, options.recent_commits)
        turn = int(git(root, "rev-list", "--count", "--first-parent", "HEAD"))
        names = selection(files, recent, turn, options.slices, options.recent_files)
        taken = min(len(recent), options.recent_files)
        scope = (f"{taken} of the last {options.recent_commits} commits' work, then slice "
                 f"{turn % options.slices} of {options.slices}")
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max(1, options.jobs)) as pool:
        for name, status, errors in pool.map(compile_alone, [files[name] for name in names]):
            if status != 0:
                failed += 1
                print(f"== {name} does not compile alone:")
                print("\n".join(errors.splitlines()[:ERROR_LINES]))
    print(f"check-standalone: compiled {len(names)} of {len(files)} files alone ({scope}), {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
