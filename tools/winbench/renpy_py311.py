#!/usr/bin/python3
"""Starts Debian bookworm's packaged Ren'Py (8.0.3) on its Python 3.11, for the window
measurement only.

Python 3.11 checks the line and column ranges of AST nodes when it compiles them, and this
Ren'Py version builds some nodes that end before they start: its demo stops with
"AST node line range (...) is not valid". Pulling each such end up to its start before the
AST is compiled changes nothing else, so the packaged engine runs unmodified.

    renpy_py311.py GAMEDIR [renpy arguments...]
"""
import ast
import builtins
import runpy
import sys

_builtin_compile = builtins.compile


def _mend_positions(tree):
    for node in ast.walk(tree):
        start, end = getattr(node, "lineno", None), getattr(node, "end_lineno", None)
        if start is None or end is None:
            continue
        if end < start:
            node.end_lineno = end = start
        if end == start:
            col, end_col = getattr(node, "col_offset", None), getattr(node, "end_col_offset", None)
            if col is not None and end_col is not None and end_col < col:
                node.end_col_offset = col


def _compile(source, *args, **kwargs):
    if isinstance(source, ast.AST):
        _mend_positions(source)
    return _builtin_compile(source, *args, **kwargs)


builtins.compile = _compile
sys.argv[0] = "/usr/games/renpy"
runpy.run_path("/usr/share/games/renpy/renpy.py", run_name="__main__")
