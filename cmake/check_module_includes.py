#!/usr/bin/env python3
"""Checks that every project header a module includes belongs to a module it links.

Reads the module graph that configure writes (kx_modules.json: each module's folders, headers,
deps and test deps) and scans the module's sources. Code under tests/ or testing/ may also use
the test deps. Prints one line per include that crosses a library boundary unseen.
"""

import argparse
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.inl')


class Graph:
    def __init__(self, modules):
        self.modules = modules
        self.header_owner = {h: name for name, m in modules.items() for h in m['headers']}
        self.folders = sorted(((f, name) for name, m in modules.items() for f in m['folders']),
                              key=lambda item: len(item[0]), reverse=True)

    def owner(self, path):
        """The module a project-relative path belongs to, or None."""
        if path in self.header_owner:
            return self.header_owner[path]
        for folder, name in self.folders:
            if path.startswith(folder + '/'):
                return name
        return None

    def reachable(self, starts):
        seen, todo = set(), list(starts)
        while todo:
            name = todo.pop()
            if name in seen:
                continue
            seen.add(name)
            todo.extend(self.modules.get(name, {}).get('deps', []))
        return seen


def module_files(root, graph, name):
    module = graph.modules[name]
    files = set(module['headers'])
    for folder in module['folders']:
        top = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith('.'))
            for filename in filenames:
                if filename.endswith(SOURCE_SUFFIXES):
                    rel = os.path.relpath(os.path.join(dirpath, filename), root).replace(os.sep, '/')
                    if graph.owner(rel) == name:
                        files.add(rel)
    return sorted(files)


def is_test_code(rel):
    parts = rel.split('/')[:-1]
    return 'tests' in parts or 'testing' in parts


def resolve(root, rel, included):
    """Project-relative path of an include, or None when it is not a project file."""
    beside = os.path.normpath(os.path.join(os.path.dirname(rel), included))
    for candidate in (beside, os.path.normpath(included)):
        if not candidate.startswith('..') and os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, '/')
    return None


def check(root, modules):
    graph = Graph(modules)
    problems, checked = [], 0
    for name, module in modules.items():
        allowed = graph.reachable([name] + module['deps'])
        allowed_in_tests = graph.reachable([name] + module['deps'] + module['test_deps'])
        for rel in module_files(root, graph, name):
            checked += 1
            test_code = is_test_code(rel)
            with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(root, rel, match.group(1))
                    if target is None:
                        continue
                    owner = graph.owner(target)
                    where = f'{rel}:{number}: {name} includes "{match.group(1)}"'
                    if owner is None:
                        problems.append(f'{where}, which belongs to no module')
                    elif owner not in (allowed_in_tests if test_code else allowed):
                        links = 'its tests do' if test_code else 'it does'
                        problems.append(f'{where} of {owner}, which {links} not link')
    return problems, checked


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--graph', required=True, help='kx_modules.json written by configure')
    parser.add_argument('--root', required=True, help='project source folder')
    args = parser.parse_args()
    with open(args.graph, encoding='utf-8') as f:
        modules = json.load(f)
    problems, checked = check(args.root, modules)
    for problem in problems:
        print(problem)
    print(f'{checked} files of {len(modules)} modules checked, {len(problems)} unseen includes')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
