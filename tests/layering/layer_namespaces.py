#!/usr/bin/env python3
"""Each layer's library defines its external symbols in the layer's namespace.

Usage: layer_namespaces.py NM LAYER=NAMESPACE=LIBRARY...  (run by ctest as layer_namespaces)

Lists every external symbol a layer library defines (nm --defined-only -g)
and fails naming each one that stands outside the layer's namespace. What
the standard library instantiates for us (std::vector<game::Cell>, the
typeinfo of a std::thread state) is not the layer's own and is not
counted; neither are the compiler's own references (DW.ref.*), nor the
copies of a lower layer's inline code that a layer's objects carry (a weak
plat::RegKey::~RegKey(), the typeinfo of shell::CSection): those are
defined by that layer. A strong definition in another layer's namespace
counts as outside. The short allowlist below names what must stand
outside.
"""
import re
import subprocess
import sys

# Symbols that must keep their global names: none of the layers' libraries
# needs one today (main is in src/app/main.cpp, outside the library, and the
# callbacks handed to C libraries are static).
ALLOWED = set()

STD_ABBREVIATIONS = ("St", "Sa", "Sb", "Ss", "Si", "So", "Sd")


def source_name(encoding):
    """The first component of a mangled name's scope: a namespace, a
    class at global scope, 'std' or '' for a name at global scope."""
    i = 0
    if encoding.startswith("N"):
        i = 1
        while i < len(encoding) and encoding[i] in "rVKRO":
            i += 1
        if encoding.startswith(STD_ABBREVIATIONS, i):
            return "std"
        match = re.match(r"\d+", encoding[i:])
        if not match:
            return ""
        length = int(match.group())
        start = i + len(match.group())
        return encoding[start:start + length]
    if encoding.startswith(STD_ABBREVIATIONS):
        return "std"
    return ""


def owner(symbol):
    """Who a symbol belongs to: a namespace name, 'std', or '' (global)."""
    if symbol.startswith("DW.ref."):
        return "std"
    if not symbol.startswith("_Z"):
        return ""
    rest = symbol[2:]
    # Local entities (a function's static): the enclosing function's owner.
    if rest.startswith("Z"):
        return source_name(rest[1:])
    # Guard variables, typeinfo, typeinfo names, vtables, VTTs: the owner of
    # the thing they belong to.
    for prefix in ("GV", "TI", "TS", "TV", "TT"):
        if rest.startswith(prefix):
            rest = rest[len(prefix):]
            if rest.startswith("Z"):
                return source_name(rest[1:])
            return source_name(rest)
    # Thunks: skip the call offset(s) to the function they lead to.
    match = re.match(r"T[hv](?:n?\d+_)(?:n?\d+_)?(.*)", rest)
    if match:
        return source_name(match.group(1))
    return source_name(rest)


def demangle(names):
    if not names:
        return []
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True)
    if out.returncode != 0:
        return names
    return out.stdout.splitlines()


def main():
    nm = sys.argv[1]
    failed = False
    namespaces = {layer_argument.split("=")[1] for layer_argument in sys.argv[2:]}
    for layer_argument in sys.argv[2:]:
        layer, namespace, library = layer_argument.split("=", 2)
        listing = subprocess.run([nm, "--defined-only", "-g", library],
                                 capture_output=True, text=True, check=True).stdout
        symbols = {}
        for line in listing.splitlines():
            parts = line.split()
            if len(parts) == 3 and parts[1] in "TDBRVWu":
                symbols[parts[2]] = parts[1]
        ours = []
        outside = []
        for symbol, kind in sorted(symbols.items()):
            who = owner(symbol)
            if who == "std" or who == "__gnu_cxx":
                continue
            if kind in "VWu" and who in namespaces and who != namespace:
                continue
            ours.append(symbol)
            if who != namespace and symbol not in ALLOWED:
                outside.append(symbol)
        inside = len(ours) - len(outside)
        print(f"{layer}: {inside}/{len(ours)} in {namespace}::")
        for name in demangle(outside):
            print(f"  outside {namespace}::  {name}")
        if outside:
            failed = True
        if not ours:
            print(f"  {library} defines no symbols of its own: not a layer's library?")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
